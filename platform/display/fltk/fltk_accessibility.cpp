// The FLTK display's windows on the desktop's accessibility bus (AT-SPI),
// through ATK and its bridge: the one place that speaks ATK. Each window of
// the window system that assistive technology has met is an ATK object of
// ours that claims only the interfaces that fit it (Component for all,
// Window for top-level windows, Action for buttons, Text and EditableText for
// text boxes) and reads everything from the window system's description
// (DescribeAccessible); the application object "casebench" holds the
// top-level windows that the screen shows.
//
// Everything runs on the user-interface thread: the bridge answers the bus
// while the default GLib context is served, which happens when the queue is
// polled (ServeAccessibility) and while Sleep waits (the idle wait below,
// which returns at Sleep's own wake-up time). A request that changes
// something (a click, a new text, a selection, the focus) becomes a posted
// message, run by the loop like real input; a request that reads answers at
// once. What changed is learnt from the display's own news (a repaint, a
// window shown, moved, created or gone): the windows concerned are described
// again when the queue is next polled, and each difference becomes its
// event (focus, state, name, text inserted and removed, caret, selection,
// children, window activated and deactivated).
//
// Plain ATK leaves the toolkit's part of AtkUtil empty: the root, the
// toolkit's name and, without which no event would ever reach the bus, the
// global event listeners and the key snoopers. They are filled in here.
//
// The bridge starts only when the desktop's accessibility bus runs; without
// it the program does as it always did, with no delay and no message. The
// bridge's sockets go at exit and when the display is lost.
//
// Relies on ATK 2.x, atk-bridge 2.0, GLib, libdbus, FLTK's X connection and
// what the window system offers a display (display.h).
// The window system's headers first: GLib names TRUE and FALSE only where
// they are not named yet.
#include "platform/codepage.h"
#include "platform/display/fltk/fltk_display.h"
#include "platform/idle_wait.h"

#include <FL/Enumerations.H>
#include <FL/x.H>
#include <atk-bridge.h>
#include <atk/atk.h>
#include <dbus/dbus.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace fltk_display {

namespace {

bool started = false;
bool serving = false;  // inside a turn of the GLib context: no second one

// --- text: code page bytes as ATK characters ---------------------------------------

// A text as assistive technology reads it (a text box's, a name): UTF-8,
// each CR LF one line feed. `byteOf[i]` is where character i starts in the code page text,
// `utf8Of[i]` in the UTF-8; both end with the text's length.
struct TextView {
  std::string utf8;
  std::vector<int> byteOf;
  std::vector<int> utf8Of;
  int Count() const { return static_cast<int>(byteOf.size()) - 1; }
  int CharacterAt(int byte) const {
    auto at = std::upper_bound(byteOf.begin(), byteOf.end(), byte);
    return std::max(0, static_cast<int>(at - byteOf.begin()) - 1);
  }
  int ByteAt(int character) const { return byteOf[std::clamp(character, 0, Count())]; }
  std::string Slice(int start, int end) const {
    start = std::clamp(start, 0, Count());
    end = std::clamp(end, start, Count());
    return utf8.substr(static_cast<std::size_t>(utf8Of[start]),
                       static_cast<std::size_t>(utf8Of[end] - utf8Of[start]));
  }
};

TextView ViewOf(const std::string& bytes) {
  TextView view;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    view.byteOf.push_back(static_cast<int>(i));
    view.utf8Of.push_back(static_cast<int>(view.utf8.size()));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      view.utf8.push_back('\n');
      ++i;
    } else {
      view.utf8 += CodePageToUtf8(std::string_view(&bytes[i], 1));
    }
  }
  view.byteOf.push_back(static_cast<int>(bytes.size()));
  view.utf8Of.push_back(static_cast<int>(view.utf8.size()));
  return view;
}

// Text from the bus for a text box: in the code page, each line break CR LF
// in a multiline box and the end of the first line in a single-line one.
std::string BoxText(const std::string& utf8, bool multiline) {
  std::string bytes = Utf8ToCodePage(utf8);
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      if (!multiline) break;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      text += "\r\n";
    } else {
      text.push_back(c);
    }
  }
  return text;
}

// --- the objects -------------------------------------------------------------------

// A window's object, or an item's of a menu window (`item` its index, -1
// for the window itself).
struct Accessible {
  AtkObject parent;
  HWND window;  // null once the window is gone
  int item;
};
struct AccessibleClass {
  AtkObjectClass parent;
};

// What is kept of each window that has an object: the object and what it
// was last described as, to tell what changed.
struct Entry {
  Accessible* object;
  AccessibleDescription last;
};
std::map<HWND, Entry> entries;
// The menus' items that have objects, by menu window and index.
std::map<std::pair<HWND, int>, Entry> itemEntries;
// The top-level windows that the screen shows, in the order they came.
std::vector<HWND> shownTops;
bool changed = false;  // something may differ from the last descriptions
AtkObject* root = nullptr;
// What the last focus event named: a window, or a menu's item (its window
// and index; -1 for a window).
using ObjectKey = std::pair<HWND, int>;
ObjectKey focused{nullptr, -1};

GType AccessibleType();
GType WindowType();
GType ButtonType();
GType TextType();
GType MenuItemType();

HWND WindowOf(gpointer object) { return reinterpret_cast<Accessible*>(object)->window; }

// What an item of a menu is, in the terms of a window's description.
bool DescribeItem(HWND menu, int index, AccessibleDescription* description) {
  AccessibleDescription of;
  if (!DescribeAccessible(menu, &of) || index < 0 || index >= static_cast<int>(of.items.size()))
    return false;
  const AccessibleItem& item = of.items[static_cast<std::size_t>(index)];
  *description = AccessibleDescription{};
  description->role = item.separator ? AccessibleRole::kSeparator : AccessibleRole::kMenuItem;
  description->name = item.name;
  description->shortcut = item.shortcut;
  description->mnemonic = item.mnemonic;
  description->states = item.states;
  description->screen = item.screen;
  if (!item.separator) description->action = "Choose";
  return true;
}

bool Describe(gpointer object, AccessibleDescription* description) {
  HWND window = WindowOf(object);
  int item = reinterpret_cast<Accessible*>(object)->item;
  if (window == nullptr) return false;
  return item < 0 ? DescribeAccessible(window, description) : DescribeItem(window, item, description);
}

AtkRole AtkRoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::kWindow: return ATK_ROLE_FRAME;
    case AccessibleRole::kDialog: return ATK_ROLE_DIALOG;
    case AccessibleRole::kAlert: return ATK_ROLE_ALERT;
    case AccessibleRole::kPushButton: return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::kCheckBox: return ATK_ROLE_CHECK_BOX;
    case AccessibleRole::kRadioButton: return ATK_ROLE_RADIO_BUTTON;
    case AccessibleRole::kGroupBox: return ATK_ROLE_PANEL;
    case AccessibleRole::kLabel: return ATK_ROLE_LABEL;
    case AccessibleRole::kText: return ATK_ROLE_TEXT;
    case AccessibleRole::kPasswordText: return ATK_ROLE_PASSWORD_TEXT;
    case AccessibleRole::kIcon: return ATK_ROLE_ICON;
    case AccessibleRole::kMenu: return ATK_ROLE_MENU;
    case AccessibleRole::kMenuItem: return ATK_ROLE_MENU_ITEM;
    case AccessibleRole::kSeparator: return ATK_ROLE_SEPARATOR;
    case AccessibleRole::kPanel: return ATK_ROLE_PANEL;
  }
  return ATK_ROLE_UNKNOWN;
}

GType TypeFor(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::kWindow:
    case AccessibleRole::kDialog:
    case AccessibleRole::kAlert:
      return WindowType();
    case AccessibleRole::kPushButton:
    case AccessibleRole::kCheckBox:
    case AccessibleRole::kRadioButton:
      return ButtonType();
    case AccessibleRole::kText:
    case AccessibleRole::kPasswordText:
      return TextType();
    default:
      return AccessibleType();
  }
}

// The states of the window system as ATK's.
struct StateOfBit {
  unsigned bit;
  AtkStateType state;
};
constexpr StateOfBit kStates[] = {
    {accessible_state::kEnabled, ATK_STATE_ENABLED},
    {accessible_state::kEnabled, ATK_STATE_SENSITIVE},
    {accessible_state::kVisible, ATK_STATE_VISIBLE},
    {accessible_state::kShowing, ATK_STATE_SHOWING},
    {accessible_state::kFocusable, ATK_STATE_FOCUSABLE},
    {accessible_state::kFocused, ATK_STATE_FOCUSED},
    {accessible_state::kActive, ATK_STATE_ACTIVE},
    {accessible_state::kChecked, ATK_STATE_CHECKED},
    {accessible_state::kIndeterminate, ATK_STATE_INDETERMINATE},
    {accessible_state::kEditable, ATK_STATE_EDITABLE},
    {accessible_state::kReadOnly, ATK_STATE_READ_ONLY},
    {accessible_state::kMultiLine, ATK_STATE_MULTI_LINE},
    {accessible_state::kSingleLine, ATK_STATE_SINGLE_LINE},
    {accessible_state::kDefault, ATK_STATE_DEFAULT},
    {accessible_state::kBusy, ATK_STATE_BUSY},
    {accessible_state::kSelected, ATK_STATE_SELECTED},
};

// The object of a window, made when first asked for; null for a handle that
// names no live window. The reference is the table's.
AtkObject* ObjectOf(HWND window) {
  if (window == nullptr) return nullptr;
  auto found = entries.find(window);
  if (found != entries.end()) return ATK_OBJECT(found->second.object);
  AccessibleDescription description;
  if (!DescribeAccessible(window, &description)) return nullptr;
  auto* object = static_cast<Accessible*>(g_object_new(TypeFor(description.role), nullptr));
  object->window = window;
  object->item = -1;
  AtkObject* atk = ATK_OBJECT(object);
  atk->role = AtkRoleOf(description.role);
  entries[window] = Entry{object, description};
  HWND parent = GetParent(window);
  if (parent != nullptr && TopLevelOf(window) != window)
    atk_object_set_parent(atk, ObjectOf(parent));
  else
    atk_object_set_parent(atk, root);
  return atk;
}

// The object of a menu's item, made when first asked for.
AtkObject* ItemObjectOf(HWND menu, int index) {
  auto found = itemEntries.find({menu, index});
  if (found != itemEntries.end()) return ATK_OBJECT(found->second.object);
  AccessibleDescription description;
  AtkObject* parent = ObjectOf(menu);
  if (parent == nullptr || !DescribeItem(menu, index, &description)) return nullptr;
  auto* object = static_cast<Accessible*>(g_object_new(MenuItemType(), nullptr));
  object->window = menu;
  object->item = index;
  AtkObject* atk = ATK_OBJECT(object);
  atk->role = AtkRoleOf(description.role);
  itemEntries[{menu, index}] = Entry{object, description};
  atk_object_set_parent(atk, parent);
  return atk;
}

// A child of a window's object: a window, or an item of a menu.
AtkObject* ChildOf(HWND window, const AccessibleDescription& description, gint index) {
  if (index < 0) return nullptr;
  if (!description.items.empty())
    return index < static_cast<gint>(description.items.size()) ? ItemObjectOf(window, index) : nullptr;
  return index < static_cast<gint>(description.children.size())
             ? ObjectOf(description.children[static_cast<std::size_t>(index)])
             : nullptr;
}

gint ChildCount(const AccessibleDescription& description) {
  return static_cast<gint>(description.items.empty() ? description.children.size()
                                                     : description.items.size());
}

// --- AtkObject ---------------------------------------------------------------------

// The strings handed out are kept in the object, as ATK keeps them.
const gchar* GetName(AtkObject* object) {
  AccessibleDescription description;
  if (!Describe(object, &description)) return object->name;
  g_free(object->name);
  object->name = g_strdup(ViewOf(description.name).utf8.c_str());
  return object->name;
}

const gchar* GetDescription(AtkObject* object) {
  AccessibleDescription description;
  if (!Describe(object, &description)) return object->description;
  g_free(object->description);
  object->description = g_strdup(ViewOf(description.description).utf8.c_str());
  return object->description;
}

gint GetChildCount(AtkObject* object) {
  AccessibleDescription description;
  return Describe(object, &description) ? ChildCount(description) : 0;
}

AtkObject* RefChild(AtkObject* object, gint index) {
  AccessibleDescription description;
  if (!Describe(object, &description)) return nullptr;
  AtkObject* child = ChildOf(WindowOf(object), description, index);
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint GetIndexInParent(AtkObject* object) {
  HWND window = WindowOf(object);
  if (window == nullptr) return -1;
  if (reinterpret_cast<Accessible*>(object)->item >= 0) return reinterpret_cast<Accessible*>(object)->item;
  HWND parent = GetParent(window);
  if (parent == nullptr || TopLevelOf(window) == window) {
    auto at = std::find(shownTops.begin(), shownTops.end(), window);
    return at == shownTops.end() ? -1 : static_cast<gint>(at - shownTops.begin());
  }
  AccessibleDescription description;
  if (!DescribeAccessible(parent, &description)) return -1;
  auto at = std::find(description.children.begin(), description.children.end(), window);
  return at == description.children.end() ? -1 : static_cast<gint>(at - description.children.begin());
}

AtkStateSet* RefStateSet(AtkObject* object) {
  AtkStateSet* set = atk_state_set_new();
  AccessibleDescription description;
  if (!Describe(object, &description)) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  for (const StateOfBit& state : kStates)
    if (description.states & state.bit) atk_state_set_add_state(set, state.state);
  if (description.role == AccessibleRole::kCheckBox || description.role == AccessibleRole::kRadioButton)
    atk_state_set_add_state(set, ATK_STATE_CHECKABLE);
  return set;
}

AtkRelationSet* RefRelationSet(AtkObject* object) {
  AtkRelationSet* set = atk_relation_set_new();
  AccessibleDescription description;
  if (!Describe(object, &description)) return set;
  if (AtkObject* label = ObjectOf(description.labelledBy))
    atk_relation_set_add_relation_by_type(set, ATK_RELATION_LABELLED_BY, label);
  if (AtkObject* target = ObjectOf(description.labelFor))
    atk_relation_set_add_relation_by_type(set, ATK_RELATION_LABEL_FOR, target);
  return set;
}

AtkAttributeSet* GetAttributes(AtkObject*) { return nullptr; }

void AccessibleClassInit(gpointer klass, gpointer) {
  auto* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = GetName;
  atk->get_description = GetDescription;
  atk->get_n_children = GetChildCount;
  atk->ref_child = RefChild;
  atk->get_index_in_parent = GetIndexInParent;
  atk->ref_state_set = RefStateSet;
  atk->ref_relation_set = RefRelationSet;
  atk->get_attributes = GetAttributes;
}

// --- Component ---------------------------------------------------------------------

// Where a rectangle on the screen lies in the coordinates asked for, for
// the object of a window or of one of a menu's items (whose parent is the
// menu's window).
POINT OriginFor(gpointer object, AtkCoordType coordinates) {
  HWND window = WindowOf(object);
  RECT rect{0, 0, 0, 0};
  if (coordinates == ATK_XY_WINDOW) {
    GetWindowRect(TopLevelOf(window), &rect);
  } else if (coordinates == ATK_XY_PARENT) {
    // A top-level window's parent is the application, whose origin is the
    // screen's (GetParent names a popup's owner).
    bool item = reinterpret_cast<Accessible*>(object)->item >= 0;
    HWND parent = item ? window : TopLevelOf(window) == window ? nullptr : GetParent(window);
    if (parent != nullptr) GetWindowRect(parent, &rect);
  }
  return POINT{rect.left, rect.top};
}

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                AtkCoordType coordinates) {
  AccessibleDescription description;
  if (!Describe(component, &description)) {
    *x = *y = *width = *height = -1;
    return;
  }
  POINT origin = OriginFor(component, coordinates);
  *x = description.screen.left - origin.x;
  *y = description.screen.top - origin.y;
  *width = description.screen.right - description.screen.left;
  *height = description.screen.bottom - description.screen.top;
}

AtkObject* RefAccessibleAtPoint(AtkComponent* component, gint x, gint y, AtkCoordType coordinates) {
  HWND window = WindowOf(component);
  AccessibleDescription description;
  if (reinterpret_cast<Accessible*>(component)->item >= 0 || !Describe(component, &description))
    return nullptr;
  POINT origin = OriginFor(component, coordinates);
  POINT at{x + origin.x, y + origin.y};
  AtkObject* child = nullptr;
  for (std::size_t i = 0; i < description.items.size() && child == nullptr; ++i) {
    const RECT& rect = description.items[i].screen;
    if (at.x >= rect.left && at.x < rect.right && at.y >= rect.top && at.y < rect.bottom)
      child = ItemObjectOf(window, static_cast<int>(i));
  }
  if (child == nullptr) child = ObjectOf(AccessibleChildAt(window, at));
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

// The focus moves as a dialog moves it (WM_NEXTDLGCTL), posted.
gboolean GrabFocus(AtkComponent* component) {
  HWND window = WindowOf(component);
  AccessibleDescription description;
  if (reinterpret_cast<Accessible*>(component)->item >= 0 || !Describe(component, &description) || !(description.states & accessible_state::kFocusable))
    return FALSE;
  return PostMessageA(GetParent(window), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(window), TRUE);
}

AtkLayer GetLayer(AtkComponent* component) {
  HWND window = WindowOf(component);
  return window != nullptr && TopLevelOf(window) == window ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
}

void ComponentInit(gpointer iface, gpointer) {
  auto* component = static_cast<AtkComponentIface*>(iface);
  component->get_extents = GetExtents;
  component->ref_accessible_at_point = RefAccessibleAtPoint;
  component->grab_focus = GrabFocus;
  component->get_layer = GetLayer;
}

// --- Action ------------------------------------------------------------------------

gint GetActionCount(AtkAction* action) {
  AccessibleDescription description;
  return Describe(action, &description) && description.action != nullptr ? 1 : 0;
}

// A click as the control takes it: BM_CLICK to a button; for a menu's item
// the mouse released over it, as the menu's loop takes real input.
gboolean DoAction(AtkAction* action, gint index) {
  AccessibleDescription description;
  if (index != 0 || !Describe(action, &description) || description.action == nullptr) return FALSE;
  if (reinterpret_cast<Accessible*>(action)->item < 0)
    return PostMessageA(WindowOf(action), BM_CLICK, 0, 0);
  POINT middle{(description.screen.left + description.screen.right) / 2,
               (description.screen.top + description.screen.bottom) / 2};
  return PostMouseInput(WM_MOUSEMOVE, 0, middle) && PostMouseInput(WM_LBUTTONUP, 0, middle);
}

const gchar* GetActionName(AtkAction*, gint index) { return index == 0 ? "click" : nullptr; }

// The key binding handed out, kept until the next is asked for.
std::string actionBuffer;

const gchar* GetActionWords(AtkAction* action, gint index) {
  AccessibleDescription description;
  if (index != 0 || !Describe(action, &description) || description.action == nullptr) return nullptr;
  return description.action;
}

// "u;Alt+U;": the mnemonic, the keys that choose the control, and the
// shortcut shown beside a menu's item ("c;;Ctrl+C": in an open menu the
// letter alone chooses).
const gchar* GetKeyBinding(AtkAction* action, gint index) {
  AccessibleDescription description;
  if (index != 0 || !Describe(action, &description)) return nullptr;
  if (description.mnemonic == 0 && description.shortcut.empty()) return nullptr;
  actionBuffer.clear();
  if (description.mnemonic != 0) {
    std::string key = CodePageToUtf8(std::string_view(&description.mnemonic, 1));
    gchar* lower = g_utf8_strdown(key.c_str(), -1);
    gchar* upper = g_utf8_strup(key.c_str(), -1);
    actionBuffer = lower;
    if (reinterpret_cast<Accessible*>(action)->item < 0) actionBuffer += std::string(";Alt+") + upper;
    else actionBuffer += ";";
    g_free(lower);
    g_free(upper);
  } else {
    actionBuffer = ";";
  }
  actionBuffer += ";" + CodePageToUtf8(description.shortcut);
  return actionBuffer.c_str();
}

void ActionInit(gpointer iface, gpointer) {
  auto* action = static_cast<AtkActionIface*>(iface);
  action->do_action = DoAction;
  action->get_n_actions = GetActionCount;
  action->get_name = GetActionName;
  action->get_localized_name = GetActionWords;
  action->get_description = GetActionWords;
  action->get_keybinding = GetKeyBinding;
}

// --- Text --------------------------------------------------------------------------

bool ReadText(gpointer object, AccessibleDescription* description, TextView* view) {
  if (!Describe(object, description) || !description->hasText) return false;
  *view = ViewOf(description->text.text);
  return true;
}

gchar* GetText(AtkText* text, gint start, gint end) {
  AccessibleDescription description;
  TextView view;
  if (!ReadText(text, &description, &view)) return g_strdup("");
  if (end < 0) end = view.Count();
  return g_strdup(view.Slice(start, end).c_str());
}

gint GetCharacterCount(AtkText* text) {
  AccessibleDescription description;
  TextView view;
  return ReadText(text, &description, &view) ? view.Count() : 0;
}

gunichar GetCharacterAtOffset(AtkText* text, gint offset) {
  AccessibleDescription description;
  TextView view;
  if (!ReadText(text, &description, &view) || offset < 0 || offset >= view.Count()) return 0;
  return g_utf8_get_char(view.utf8.c_str() + view.utf8Of[static_cast<std::size_t>(offset)]);
}

gint GetCaretOffset(AtkText* text) {
  AccessibleDescription description;
  TextView view;
  return ReadText(text, &description, &view) ? view.CharacterAt(description.text.caret) : -1;
}

bool IsBlank(const TextView& view, int character) {
  char c = view.utf8[static_cast<std::size_t>(view.utf8Of[static_cast<std::size_t>(character)])];
  return c == ' ' || c == '\t' || c == '\n';
}

// The [start, end) of the unit of text around `offset`: a character, a word
// with the blanks after it, or a line as the box breaks it.
void UnitAround(const AccessibleDescription& description, const TextView& view, int offset,
                AtkTextGranularity granularity, int* start, int* end) {
  int count = view.Count();
  offset = std::clamp(offset, 0, count);
  switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR:
      *start = offset;
      *end = std::min(offset + 1, count);
      return;
    case ATK_TEXT_GRANULARITY_WORD: {
      int s = offset;
      while (s > 0 && IsBlank(view, s - 1) && (s == offset && IsBlank(view, s))) --s;
      while (s > 0 && !IsBlank(view, s - 1)) --s;
      int e = offset;
      while (e < count && !IsBlank(view, e)) ++e;
      while (e < count && IsBlank(view, e)) ++e;
      *start = s;
      *end = e;
      return;
    }
    default: {
      // Lines, and sentences and paragraphs as lines.
      const std::vector<int>& starts = description.text.lineStarts;
      int byte = view.ByteAt(offset);
      int line = 0;
      while (line + 1 < static_cast<int>(starts.size()) && starts[static_cast<std::size_t>(line + 1)] <= byte)
        ++line;
      *start = starts.empty() ? 0 : view.CharacterAt(starts[static_cast<std::size_t>(line)]);
      *end = line + 1 < static_cast<int>(starts.size())
                 ? view.CharacterAt(starts[static_cast<std::size_t>(line + 1)])
                 : count;
      return;
    }
  }
}

gchar* GetStringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start,
                         gint* end) {
  AccessibleDescription description;
  TextView view;
  if (!ReadText(text, &description, &view)) {
    *start = *end = 0;
    return g_strdup("");
  }
  int s = 0, e = 0;
  UnitAround(description, view, offset, granularity, &s, &e);
  *start = s;
  *end = e;
  return g_strdup(view.Slice(s, e).c_str());
}

AtkTextGranularity GranularityOf(AtkTextBoundary boundary) {
  switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR: return ATK_TEXT_GRANULARITY_CHAR;
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END: return ATK_TEXT_GRANULARITY_WORD;
    default: return ATK_TEXT_GRANULARITY_LINE;
  }
}

gchar* GetTextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  return GetStringAtOffset(text, offset, GranularityOf(boundary), start, end);
}

gchar* GetTextBeforeOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start,
                           gint* end) {
  int s = 0, e = 0;
  g_free(GetStringAtOffset(text, offset, GranularityOf(boundary), &s, &e));
  if (s == 0) {
    *start = *end = 0;
    return g_strdup("");
  }
  return GetStringAtOffset(text, s - 1, GranularityOf(boundary), start, end);
}

gchar* GetTextAfterOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start,
                          gint* end) {
  int s = 0, e = 0;
  g_free(GetStringAtOffset(text, offset, GranularityOf(boundary), &s, &e));
  if (e >= GetCharacterCount(text)) {
    *start = *end = e;
    return g_strdup("");
  }
  return GetStringAtOffset(text, e, GranularityOf(boundary), start, end);
}

void GetCharacterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height,
                         AtkCoordType coordinates) {
  *x = *y = *width = *height = -1;
  AccessibleDescription description;
  TextView view;
  if (!ReadText(text, &description, &view) || offset < 0 || offset >= view.Count()) return;
  RECT box;
  if (!AccessibleCharacterBox(WindowOf(text), view.ByteAt(offset), &box)) return;
  POINT origin = OriginFor(text, coordinates);
  *x = box.left - origin.x;
  *y = box.top - origin.y;
  *width = box.right - box.left;
  *height = box.bottom - box.top;
}

gint GetOffsetAtPoint(AtkText* text, gint x, gint y, AtkCoordType coordinates) {
  AccessibleDescription description;
  TextView view;
  if (!ReadText(text, &description, &view)) return -1;
  POINT origin = OriginFor(text, coordinates);
  for (int i = 0; i < view.Count(); ++i) {
    RECT box;
    if (AccessibleCharacterBox(WindowOf(text), view.ByteAt(i), &box) && x + origin.x >= box.left &&
        x + origin.x < box.right && y + origin.y >= box.top && y + origin.y < box.bottom)
      return i;
  }
  return -1;
}

gint GetSelectionCount(AtkText* text) {
  AccessibleDescription description;
  TextView view;
  return ReadText(text, &description, &view) &&
                 description.text.selectionStart != description.text.selectionEnd
             ? 1
             : 0;
}

gchar* GetSelection(AtkText* text, gint index, gint* start, gint* end) {
  AccessibleDescription description;
  TextView view;
  *start = *end = 0;
  if (index != 0 || !ReadText(text, &description, &view)) return nullptr;
  *start = view.CharacterAt(description.text.selectionStart);
  *end = view.CharacterAt(description.text.selectionEnd);
  return g_strdup(view.Slice(*start, *end).c_str());
}

// A selection or caret asked for: EM_SETSEL, posted.
gboolean PostSelection(AtkText* text, gint start, gint end) {
  AccessibleDescription description;
  TextView view;
  if (!ReadText(text, &description, &view)) return FALSE;
  return PostMessageA(WindowOf(text), EM_SETSEL, static_cast<WPARAM>(view.ByteAt(start)),
                      static_cast<LPARAM>(view.ByteAt(end)));
}

gboolean AddSelection(AtkText* text, gint start, gint end) { return PostSelection(text, start, end); }
gboolean SetSelection(AtkText* text, gint index, gint start, gint end) {
  return index == 0 && PostSelection(text, start, end);
}
gboolean RemoveSelection(AtkText* text, gint index) {
  if (index != 0 || WindowOf(text) == nullptr) return FALSE;
  return PostMessageA(WindowOf(text), EM_SETSEL, static_cast<WPARAM>(-1), 0);
}
gboolean SetCaretOffset(AtkText* text, gint offset) { return PostSelection(text, offset, offset); }

AtkAttributeSet* NoAttributes(AtkText*) { return nullptr; }
AtkAttributeSet* NoRunAttributes(AtkText* text, gint offset, gint* start, gint* end) {
  *start = 0;
  *end = std::max(offset, GetCharacterCount(text));
  return nullptr;
}

void TextInit(gpointer iface, gpointer) {
  auto* text = static_cast<AtkTextIface*>(iface);
  text->get_text = GetText;
  text->get_text_after_offset = GetTextAfterOffset;
  text->get_text_at_offset = GetTextAtOffset;
  text->get_text_before_offset = GetTextBeforeOffset;
  text->get_string_at_offset = GetStringAtOffset;
  text->get_character_at_offset = GetCharacterAtOffset;
  text->get_caret_offset = GetCaretOffset;
  text->get_run_attributes = NoRunAttributes;
  text->get_default_attributes = NoAttributes;
  text->get_character_extents = GetCharacterExtents;
  text->get_character_count = GetCharacterCount;
  text->get_offset_at_point = GetOffsetAtPoint;
  text->get_n_selections = GetSelectionCount;
  text->get_selection = GetSelection;
  text->add_selection = AddSelection;
  text->remove_selection = RemoveSelection;
  text->set_selection = SetSelection;
  text->set_caret_offset = SetCaretOffset;
}

// --- EditableText: each edit as the messages a user's editing sends --------------

bool CanEdit(gpointer object, AccessibleDescription* description, TextView* view) {
  return ReadText(object, description, view) && (description->states & accessible_state::kEditable);
}

bool IsMultiLine(const AccessibleDescription& description) {
  return (description.states & accessible_state::kMultiLine) != 0;
}

void SetTextContents(AtkEditableText* text, const gchar* contents) {
  AccessibleDescription description;
  TextView view;
  if (!CanEdit(text, &description, &view)) return;
  PostTextMessage(WindowOf(text), WM_SETTEXT, 0,
                  BoxText(contents ? contents : "", IsMultiLine(description)));
}

void InsertText(AtkEditableText* text, const gchar* insert, gint length, gint* position) {
  AccessibleDescription description;
  TextView view;
  if (!CanEdit(text, &description, &view) || insert == nullptr || position == nullptr) return;
  std::string utf8 = length < 0 ? std::string(insert) : std::string(insert, static_cast<std::size_t>(length));
  int at = view.ByteAt(*position);
  HWND window = WindowOf(text);
  PostMessageA(window, EM_SETSEL, static_cast<WPARAM>(at), static_cast<LPARAM>(at));
  std::string bytes = BoxText(utf8, IsMultiLine(description));
  PostTextMessage(window, EM_REPLACESEL, TRUE, bytes);
  *position += ViewOf(bytes).Count();
}

void PostOnRange(AtkEditableText* text, gint start, gint end, UINT message, bool edits) {
  AccessibleDescription description;
  TextView view;
  if (edits ? !CanEdit(text, &description, &view) : !ReadText(text, &description, &view)) return;
  if (end < 0) end = view.Count();
  HWND window = WindowOf(text);
  PostMessageA(window, EM_SETSEL, static_cast<WPARAM>(view.ByteAt(start)),
               static_cast<LPARAM>(view.ByteAt(end)));
  PostMessageA(window, message, 0, 0);
}

void CopyText(AtkEditableText* text, gint start, gint end) { PostOnRange(text, start, end, WM_COPY, false); }
void CutText(AtkEditableText* text, gint start, gint end) { PostOnRange(text, start, end, WM_CUT, true); }
void DeleteText(AtkEditableText* text, gint start, gint end) {
  PostOnRange(text, start, end, WM_CLEAR, true);
}
void PasteText(AtkEditableText* text, gint position) {
  PostOnRange(text, position, position, WM_PASTE, true);
}

void EditableTextInit(gpointer iface, gpointer) {
  auto* editable = static_cast<AtkEditableTextIface*>(iface);
  editable->set_text_contents = SetTextContents;
  editable->insert_text = InsertText;
  editable->copy_text = CopyText;
  editable->cut_text = CutText;
  editable->delete_text = DeleteText;
  editable->paste_text = PasteText;
}

// --- the types ---------------------------------------------------------------------

GType RegisterType(GType parent, const char* name, GClassInitFunc classInit,
                   std::initializer_list<std::pair<GType, GInterfaceInitFunc>> interfaces) {
  GTypeInfo info{};
  info.class_size = sizeof(AccessibleClass);
  info.class_init = classInit;
  info.instance_size = sizeof(Accessible);
  GType type = g_type_register_static(parent, name, &info, GTypeFlags(0));
  for (const auto& iface : interfaces) {
    GInterfaceInfo interfaceInfo{iface.second, nullptr, nullptr};
    g_type_add_interface_static(type, iface.first, &interfaceInfo);
  }
  return type;
}

GType AccessibleType() {
  static GType type = RegisterType(ATK_TYPE_OBJECT, "CasebenchAccessible", AccessibleClassInit,
                                   {{ATK_TYPE_COMPONENT, ComponentInit}});
  return type;
}
GType WindowType() {
  static GType type = RegisterType(AccessibleType(), "CasebenchWindow", nullptr,
                                   {{ATK_TYPE_WINDOW, nullptr}});
  return type;
}
GType ButtonType() {
  static GType type =
      RegisterType(AccessibleType(), "CasebenchButton", nullptr, {{ATK_TYPE_ACTION, ActionInit}});
  return type;
}
GType MenuItemType() {
  static GType type =
      RegisterType(AccessibleType(), "CasebenchMenuItem", nullptr, {{ATK_TYPE_ACTION, ActionInit}});
  return type;
}
GType TextType() {
  static GType type = RegisterType(AccessibleType(), "CasebenchText", nullptr,
                                   {{ATK_TYPE_TEXT, TextInit}, {ATK_TYPE_EDITABLE_TEXT, EditableTextInit}});
  return type;
}

// --- the application ---------------------------------------------------------------

gint RootChildCount(AtkObject*) { return static_cast<gint>(shownTops.size()); }

AtkObject* RootRefChild(AtkObject*, gint index) {
  if (index < 0 || index >= static_cast<gint>(shownTops.size())) return nullptr;
  AtkObject* child = ObjectOf(shownTops[static_cast<std::size_t>(index)]);
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

void RootClassInit(gpointer klass, gpointer) {
  auto* atk = ATK_OBJECT_CLASS(klass);
  atk->get_n_children = RootChildCount;
  atk->ref_child = RootRefChild;
}

GType RootType() {
  static GType type = [] {
    GTypeInfo info{};
    info.class_size = sizeof(AtkObjectClass);
    info.class_init = RootClassInit;
    info.instance_size = sizeof(AtkObject);
    return g_type_register_static(ATK_TYPE_OBJECT, "CasebenchApplication", &info, GTypeFlags(0));
  }();
  return type;
}

// --- the toolkit's part of AtkUtil -------------------------------------------------

struct Listener {
  guint signal;
  gulong hook;
};
std::map<guint, Listener> listeners;
guint nextListener = 1;

// "window:create", "Gtk:AtkObject:state-change" or with a detail,
// "Gtk:AtkObject:property-change:accessible-name": the emission hook of that
// signal of that ATK type.
guint AddGlobalEventListener(GSignalEmissionHook hook, const gchar* eventType) {
  gchar** parts = g_strsplit(eventType, ":", 4);
  guint count = g_strv_length(parts);
  const char* typeName = nullptr;
  const char* signalName = nullptr;
  const char* detail = nullptr;
  if (count == 2 && g_strcmp0(parts[0], "window") == 0) {
    typeName = "AtkWindow";
    signalName = parts[1];
  } else if (count >= 3) {
    typeName = parts[1];
    signalName = parts[2];
    if (count == 4 && parts[3][0] != '\0') detail = parts[3];
  }
  guint id = 0;
  GType type = typeName ? g_type_from_name(typeName) : 0;
  if (type != 0) {
    // An interface's signals exist once its default vtable does.
    gpointer klass = G_TYPE_IS_INTERFACE(type) ? g_type_default_interface_ref(type) : g_type_class_ref(type);
    guint signal = g_signal_lookup(signalName, type);
    if (signal != 0) {
      gulong hookId = g_signal_add_emission_hook(signal, detail ? g_quark_from_string(detail) : 0,
                                                 hook, g_strdup(eventType), g_free);
      id = nextListener++;
      listeners[id] = Listener{signal, hookId};
    }
    (void)klass;
  }
  g_strfreev(parts);
  return id;
}

void RemoveGlobalEventListener(guint id) {
  auto found = listeners.find(id);
  if (found == listeners.end()) return;
  g_signal_remove_emission_hook(found->second.signal, found->second.hook);
  listeners.erase(found);
}

struct KeySnooper {
  AtkKeySnoopFunc function;
  gpointer data;
};
std::map<guint, KeySnooper> keySnoopers;
guint nextKeySnooper = 1;

guint AddKeyEventListener(AtkKeySnoopFunc function, gpointer data) {
  guint id = nextKeySnooper++;
  keySnoopers[id] = KeySnooper{function, data};
  return id;
}

void RemoveKeyEventListener(guint id) { keySnoopers.erase(id); }

AtkObject* GetRoot() { return root; }
const gchar* GetToolkitName() { return "FLTK"; }
const gchar* GetToolkitVersion() {
  return G_STRINGIFY(FL_MAJOR_VERSION) "." G_STRINGIFY(FL_MINOR_VERSION) "." G_STRINGIFY(FL_PATCH_VERSION);
}

void FillInUtil() {
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->add_global_event_listener = AddGlobalEventListener;
  util->remove_global_event_listener = RemoveGlobalEventListener;
  util->add_key_event_listener = AddKeyEventListener;
  util->remove_key_event_listener = RemoveKeyEventListener;
  util->get_root = GetRoot;
  util->get_toolkit_name = GetToolkitName;
  util->get_toolkit_version = GetToolkitVersion;
}

// --- events: what changed since the last descriptions ------------------------------

void NotifyStates(AtkObject* object, unsigned before, unsigned now) {
  for (const StateOfBit& state : kStates) {
    if (((before ^ now) & state.bit) == 0) continue;
    // ENABLED and SENSITIVE come from the same bit; each is told.
    atk_object_notify_state_change(object, state.state, (now & state.bit) != 0);
  }
}

void NotifyText(AtkObject* object, const AccessibleText& before, const AccessibleText& now) {
  if (before.text != now.text) {
    TextView old = ViewOf(before.text), current = ViewOf(now.text);
    int prefix = 0;
    int oldCount = old.Count(), newCount = current.Count();
    while (prefix < oldCount && prefix < newCount && old.Slice(prefix, prefix + 1) == current.Slice(prefix, prefix + 1))
      ++prefix;
    int suffix = 0;
    while (suffix < oldCount - prefix && suffix < newCount - prefix &&
           old.Slice(oldCount - suffix - 1, oldCount - suffix) ==
               current.Slice(newCount - suffix - 1, newCount - suffix))
      ++suffix;
    if (oldCount - prefix - suffix > 0)
      g_signal_emit_by_name(object, "text-remove", prefix, oldCount - prefix - suffix,
                            old.Slice(prefix, oldCount - suffix).c_str());
    if (newCount - prefix - suffix > 0)
      g_signal_emit_by_name(object, "text-insert", prefix, newCount - prefix - suffix,
                            current.Slice(prefix, newCount - suffix).c_str());
  }
  TextView current = ViewOf(now.text);
  if (before.caret != now.caret || before.text != now.text)
    g_signal_emit_by_name(object, "text-caret-moved", current.CharacterAt(now.caret));
  if (before.selectionStart != now.selectionStart || before.selectionEnd != now.selectionEnd)
    g_signal_emit_by_name(object, "text-selection-changed");
}

void NotifyChildren(AtkObject* object, const std::vector<HWND>& before, const std::vector<HWND>& now) {
  for (std::size_t i = 0; i < before.size(); ++i)
    if (std::find(now.begin(), now.end(), before[i]) == now.end())
      if (auto found = entries.find(before[i]); found != entries.end())
        g_signal_emit_by_name(object, "children-changed::remove", static_cast<gint>(i),
                              found->second.object);
  for (std::size_t i = 0; i < now.size(); ++i)
    if (std::find(before.begin(), before.end(), now[i]) == before.end())
      if (AtkObject* child = ObjectOf(now[i]))
        g_signal_emit_by_name(object, "children-changed::add", static_cast<gint>(i), child);
}

void NotifyFocus(AtkObject* object) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  atk_focus_tracker_notify(object);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

// The highlighted item of a menu on the screen, else the window with the
// focus.
ObjectKey FocusNow() {
  for (HWND top : shownTops) {
    AccessibleDescription description;
    if (!DescribeAccessible(top, &description) || description.role != AccessibleRole::kMenu) continue;
    for (std::size_t i = 0; i < description.items.size(); ++i)
      if (description.items[i].states & accessible_state::kSelected) return {top, static_cast<int>(i)};
  }
  return {GetFocus(), -1};
}

// Describes every window and item that has an object again and tells the bus
// what differs.
void SendChanges() {
  if (!changed) return;
  changed = false;
  std::vector<HWND> windows;
  for (const auto& entry : entries) windows.push_back(entry.first);
  for (HWND window : windows) {
    auto found = entries.find(window);
    if (found == entries.end()) continue;
    AccessibleDescription now;
    if (!DescribeAccessible(window, &now)) continue;
    Entry& entry = found->second;
    AtkObject* object = ATK_OBJECT(entry.object);
    AccessibleDescription before = entry.last;
    entry.last = now;
    if (before.role != now.role) object->role = AtkRoleOf(now.role);
    if (before.name != now.name) g_object_notify(G_OBJECT(object), "accessible-name");
    if (before.description != now.description)
      g_object_notify(G_OBJECT(object), "accessible-description");
    if (before.children != now.children) NotifyChildren(object, before.children, now.children);
    if (before.hasText && now.hasText) NotifyText(object, before.text, now.text);
    unsigned flipped = before.states ^ now.states;
    NotifyStates(object, before.states, now.states);
    if ((flipped & accessible_state::kActive) && ATK_IS_WINDOW(object))
      g_signal_emit_by_name(object, (now.states & accessible_state::kActive) ? "activate" : "deactivate");
    if (std::memcmp(&before.screen, &now.screen, sizeof(RECT)) != 0) {
      AtkRectangle bounds{now.screen.left, now.screen.top, now.screen.right - now.screen.left,
                          now.screen.bottom - now.screen.top};
      g_signal_emit_by_name(object, "bounds-changed", &bounds);
    }
  }
  std::vector<ObjectKey> items;
  for (const auto& entry : itemEntries) items.push_back(entry.first);
  for (const ObjectKey& key : items) {
    Entry& entry = itemEntries.find(key)->second;
    AccessibleDescription now;
    if (!DescribeItem(key.first, key.second, &now)) continue;
    AccessibleDescription before = entry.last;
    entry.last = now;
    if (before.name != now.name) g_object_notify(G_OBJECT(entry.object), "accessible-name");
    NotifyStates(ATK_OBJECT(entry.object), before.states, now.states);
  }
  // The focus event names what took the focus (while a menu is tracked, its
  // highlighted item), even what nothing had asked about before (its object
  // is made now).
  ObjectKey focus = FocusNow();
  if (focus != focused) {
    focused = focus;
    bool told = focus.second < 0 ? std::find(windows.begin(), windows.end(), focus.first) != windows.end()
                                 : std::find(items.begin(), items.end(), focus) != items.end();
    AtkObject* object = focus.second < 0 ? ObjectOf(focus.first) : ItemObjectOf(focus.first, focus.second);
    if (object != nullptr) {
      if (!told) atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
      NotifyFocus(object);
    }
  }
}

// --- the idle wait and the GLib context ------------------------------------------

long long Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Serves the GLib context (the bus) until the wake-up time, and no longer:
// Sleep returns at the tick it always returned at, having answered every
// request that came meanwhile at once.
void WaitServingBus(long long wake) {
  GMainContext* context = g_main_context_default();
  if (serving || !g_main_context_acquire(context)) {
    timespec until{static_cast<time_t>(wake / 1000000000LL), static_cast<long>(wake % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
    }
    return;
  }
  serving = true;
  std::vector<GPollFD> fds(8);
  std::vector<pollfd> polled;
  for (long long now = Now(); now < wake; now = Now()) {
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    gint timeout = -1;
    gint count;
    while ((count = g_main_context_query(context, priority, &timeout, fds.data(),
                                         static_cast<gint>(fds.size()))) > static_cast<gint>(fds.size()))
      fds.resize(static_cast<std::size_t>(count));
    long long left = wake - now;
    if (timeout >= 0 && static_cast<long long>(timeout) * 1000000LL < left)
      left = static_cast<long long>(timeout) * 1000000LL;
    polled.resize(static_cast<std::size_t>(count));
    for (gint i = 0; i < count; ++i) polled[static_cast<std::size_t>(i)] = pollfd{fds[i].fd, static_cast<short>(fds[i].events), 0};
    timespec span{static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)};
    ppoll(polled.data(), polled.size(), &span, nullptr);
    for (gint i = 0; i < count; ++i) fds[i].revents = static_cast<gushort>(polled[static_cast<std::size_t>(i)].revents);
    if (g_main_context_check(context, priority, fds.data(), count)) g_main_context_dispatch(context);
  }
  serving = false;
  g_main_context_release(context);
}

// --- whether the desktop's accessibility bus runs ---------------------------------

// The bus's launcher names its address on the screen's root window.
bool ScreenNamesBus() {
  Atom property = XInternAtom(fl_display, "AT_SPI_BUS", True);
  if (property == None) return false;
  Atom type;
  int format;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  bool named = XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen), property, 0, 1, False,
                                  AnyPropertyType, &type, &format, &count, &remaining, &data) == Success &&
               count > 0;
  if (data != nullptr) XFree(data);
  return named;
}

// The session bus, asked only when there is one to ask: without an address
// or the user's own bus socket, connecting would start a bus of its own.
bool SessionBusHasAccessibilityBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || *address == '\0') {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat socket {};
    if (runtime == nullptr || stat((std::string(runtime) + "/bus").c_str(), &socket) != 0 ||
        !S_ISSOCK(socket.st_mode))
      return false;
  }
  // A connection of its own, closed again: the bridge makes its own, and
  // libdbus, which the bridge uses too, starts no thread.
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  if (bus == nullptr) {
    dbus_error_free(&error);
    return false;
  }
  dbus_connection_set_exit_on_disconnect(bus, FALSE);
  bool owned = dbus_bus_name_has_owner(bus, "org.a11y.Bus", &error);
  dbus_error_free(&error);
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  return owned;
}

bool AccessibilityBusRuns() {
  const char* address = std::getenv("AT_SPI_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  return ScreenNamesBus() || SessionBusHasAccessibilityBus();
}

}  // namespace

void StartAccessibility() {
  if (started || !AccessibilityBusRuns()) return;
  g_set_prgname("casebench");
  FillInUtil();
  root = ATK_OBJECT(g_object_new(RootType(), nullptr));
  atk_object_set_name(root, "casebench");
  atk_object_set_role(root, ATK_ROLE_APPLICATION);
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
    g_object_unref(root);
    root = nullptr;
    return;
  }
  started = true;
  UseIdleWait(WaitServingBus);
  std::atexit(StopAccessibility);
}

void StopAccessibility() {
  if (!started) return;
  started = false;
  UseIdleWait(nullptr);
  atk_bridge_adaptor_cleanup();
}

void ServeAccessibility() {
  if (!started || serving) return;
  serving = true;
  SendChanges();
  for (int turns = 0; turns < 64 && g_main_context_iteration(nullptr, FALSE); ++turns) {
  }
  serving = false;
}

void AccessibleChanged(HWND) {
  if (started) changed = true;
}

void AccessibleTopShown(HWND window, bool shown) {
  if (!started) return;
  changed = true;
  auto at = std::find(shownTops.begin(), shownTops.end(), window);
  if (shown == (at != shownTops.end())) return;
  if (shown) {
    shownTops.push_back(window);
    if (AtkObject* object = ObjectOf(window)) {
      g_signal_emit_by_name(root, "children-changed::add", static_cast<gint>(shownTops.size() - 1), object);
      if (ATK_IS_WINDOW(object)) g_signal_emit_by_name(object, "create");
    }
  } else {
    gint index = static_cast<gint>(at - shownTops.begin());
    shownTops.erase(at);
    if (auto found = entries.find(window); found != entries.end())
      g_signal_emit_by_name(root, "children-changed::remove", index, found->second.object);
  }
}

void AccessibleDestroyed(HWND window) {
  if (!started) return;
  AccessibleTopShown(window, false);
  auto found = entries.find(window);
  if (found == entries.end()) return;
  Accessible* object = found->second.object;
  AtkObject* parent = ATK_OBJECT(object)->accessible_parent;
  entries.erase(found);
  if (focused.first == window) focused = {nullptr, -1};
  // A menu's items go with it.
  for (auto item = itemEntries.begin(); item != itemEntries.end();) {
    if (item->first.first != window) {
      ++item;
      continue;
    }
    Accessible* gone = item->second.object;
    item = itemEntries.erase(item);
    gone->window = nullptr;
    atk_object_notify_state_change(ATK_OBJECT(gone), ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(gone);
  }
  if (parent == root) {
    if (ATK_IS_WINDOW(object)) g_signal_emit_by_name(object, "destroy");
  } else {
    // Its parent loses it now: the parent's last description still holds it.
    for (auto& entry : entries) {
      std::vector<HWND>& children = entry.second.last.children;
      auto at = std::find(children.begin(), children.end(), window);
      if (ATK_OBJECT(entry.second.object) != parent || at == children.end()) continue;
      g_signal_emit_by_name(parent, "children-changed::remove", static_cast<gint>(at - children.begin()),
                            object);
      children.erase(at);
    }
  }
  object->window = nullptr;
  atk_object_notify_state_change(ATK_OBJECT(object), ATK_STATE_DEFUNCT, TRUE);
  g_object_unref(object);
}

// Told at once, for the queue will not be polled until the long run ends.
void AccessibleBusyChanged() {
  if (!started || serving) return;
  changed = true;
  serving = true;
  SendChanges();
  serving = false;
}

bool AccessibleKeyEvent(bool press, const XKeyEvent* key) {
  if (!started || keySnoopers.empty() || key == nullptr) return false;
  char text[16] = {};
  KeySym keysym = 0;
  int length = XLookupString(const_cast<XKeyEvent*>(key), text, sizeof text - 1, &keysym, nullptr);
  AtkKeyEventStruct event{};
  event.type = press ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
  event.state = key->state;
  event.keyval = static_cast<guint>(keysym);
  event.length = length;
  std::string utf8 = length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
  gchar* name = length > 0 && static_cast<unsigned char>(text[0]) >= 0x20 ? nullptr
                                                                          : g_strdup(XKeysymToString(keysym));
  event.string = name != nullptr ? name : const_cast<gchar*>(utf8.c_str());
  event.keycode = static_cast<guint16>(key->keycode);
  event.timestamp = static_cast<guint32>(key->time);
  bool consumed = false;
  std::vector<KeySnooper> snoopers;
  for (const auto& entry : keySnoopers) snoopers.push_back(entry.second);
  for (const KeySnooper& snooper : snoopers)
    if (snooper.function(&event, snooper.data)) consumed = true;
  g_free(name);
  return consumed;
}

}  // namespace fltk_display
