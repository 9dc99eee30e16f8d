// The stand-in's fonts: a handle per typeface, point size and system DPI, with
// the metrics that the display reports for it. Fonts are never freed; a
// program makes a handful of them.
#include <memory>

#include "platform/user/window_system.h"

namespace {

std::vector<std::unique_ptr<FontInfo>> fonts;
constexpr std::uintptr_t kFontHandleBase = 0x40000;

// The font of that face and size at the system DPI, made when there is none.
std::size_t FontIndexFor(const std::string& face, int pointSize) {
  int dpi = SystemDpi();
  for (std::size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i]->face == face && fonts[i]->pointSize == pointSize && fonts[i]->dpi == dpi)
      return i;
  auto font = std::make_unique<FontInfo>();
  font->face = face;
  font->pointSize = pointSize;
  font->dpi = dpi;
  font->metrics = CurrentDisplay().MeasureFont(face.c_str(), pointSize);
  fonts.push_back(std::move(font));
  return fonts.size() - 1;
}

}  // namespace

HFONT FontHandleFor(const std::string& face, int pointSize) {
  return reinterpret_cast<HFONT>(kFontHandleBase + 4 * (FontIndexFor(face, pointSize) + 1));
}

const FontInfo* FindFont(HFONT font) {
  auto value = reinterpret_cast<std::uintptr_t>(font);
  if (value <= kFontHandleBase || (value - kFontHandleBase) % 4 != 0) return nullptr;
  std::size_t index = (value - kFontHandleBase) / 4 - 1;
  return index < fonts.size() ? fonts[index].get() : nullptr;
}

HFONT SystemFontHandle() { return FontHandleFor("System", 10); }

const FontInfo& SystemFont() { return *fonts[FontIndexFor("System", 10)]; }

const FontInfo& FontOrSystemFont(HFONT font) {
  const FontInfo* found = FindFont(font);
  return found != nullptr ? *found : SystemFont();
}
