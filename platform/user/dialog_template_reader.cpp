// The dialog template reader; see dialog_template_reader.h.
#include "platform/user/dialog_template_reader.h"

#include "platform/codepage.h"

// Consumes the terminating zero as well, so the reader ends up on the next field even after an
// empty string. Each character becomes one code page byte.
std::string TemplateReader::Text() {
  std::string text;
  for (WORD unit = Word(); unit != 0; unit = Word()) {
    char32_t character = unit;
    WORD next = Peek();
    // The second unit is only peeked until it proves to be a low surrogate, so an unpaired one
    // leaves its neighbour for the next round. 0xD83D, 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600.
    if (unit >= 0xD800 && unit < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
      Word();
      character = 0x10000 + ((character - 0xD800) << 10) + (next - 0xDC00);
    }
    text.push_back(static_cast<char>(UnicodeToCodePage(character)));
  }
  return text;
}

// The first word picks the form: 0 means absent, 0xFFFF announces an ordinal, and anything else is
// already the text's first character, hence the peeking.
TemplateField ReadField(TemplateReader& reader) {
  TemplateField field;
  if (reader.Peek() == 0) {
    reader.Word();
    return field;
  }
  field.present = true;
  if (reader.Peek() == 0xFFFF) {
    reader.Word();
    field.ordinal = reader.Word();
    return field;
  }
  field.text = reader.Text();
  return field;
}

DialogHeader ReadDialogHeader(TemplateReader& reader) {
  DialogHeader header{};
  // Peeked, because in a plain template these two words are the halves of the style.
  header.extended = reader.Peek(0) == 1 && reader.Peek(1) == 0xFFFF;
  if (header.extended) {
    reader.DoubleWord();  // version and signature
    reader.DoubleWord();  // help id
    header.exStyle = reader.DoubleWord();
    header.style = reader.DoubleWord();
  } else {
    header.style = reader.DoubleWord();
    header.exStyle = reader.DoubleWord();
  }
  header.count = reader.Word();
  header.x = reader.Short();
  header.y = reader.Short();
  header.cx = reader.Short();
  header.cy = reader.Short();
  ReadField(reader);  // the menu: the stand-in has no menus
  header.windowClass = ReadField(reader);
  header.title = reader.Text();
  // Without DS_SETFONT these fields are absent, and reading them would eat into the first item.
  if (header.style & DS_SETFONT) {
    header.pointSize = reader.Short();
    if (header.extended) {
      reader.Word();  // weight
      reader.Word();  // italic flag and character set
    }
    header.face = reader.Text();
  }
  return header;
}

ItemTemplate ReadItem(TemplateReader& reader, bool extended) {
  ItemTemplate item{};
  reader.AlignToDoubleWord();
  if (extended) {
    reader.DoubleWord();  // help id
    item.exStyle = reader.DoubleWord();
    item.style = reader.DoubleWord();
  } else {
    item.style = reader.DoubleWord();
    item.exStyle = reader.DoubleWord();
  }
  item.x = reader.Short();
  item.y = reader.Short();
  item.cx = reader.Short();
  item.cy = reader.Short();
  item.id = extended ? reader.DoubleWord() : reader.Word();
  item.windowClass = ReadField(reader);
  item.title = ReadField(reader);
  WORD dataSize = reader.Peek();
  // Points at the size word itself, inside the template's memory; nothing is copied.
  item.creationData = dataSize != 0 ? reader.at : nullptr;
  reader.Word();
  reader.at += dataSize;
  return item;
}
