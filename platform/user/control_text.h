// How the window system reads a control's text: its lines, and its mnemonic.
// One reading serves every user of a text: a label's layout, the dialog
// manager's mnemonic keys, the underline in the paint descriptions and the
// name a control shows to assistive technology.
//
// A mnemonic is marked with an ampersand: each mark takes the character after
// it literally (two marks show one ampersand), the first mark that takes any
// other character makes that character the control's mnemonic, shown
// underlined, and a mark with nothing after it shows nothing. Buttons and
// labels carry mnemonics; a label with SS_NOPREFIX shows its text as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A control text read for its mnemonic.
struct MnemonicText {
  std::string text;  // as shown: without the marks
  int position;      // index in `text` of the underlined character; -1: none
  char key;          // the character that chooses the control (ASCII letters
                     // in lower case, as IsDialogMessageA compares them); 0: none
};
MnemonicText ReadMnemonic(std::string_view marked);

// The lines of a text, broken at CR LF and at a lone LF (a lone CR stays in
// its line); an empty text is one empty line. The views point into `text`.
std::vector<std::string_view> SplitLines(std::string_view text);
