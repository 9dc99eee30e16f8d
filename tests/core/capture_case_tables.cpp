// Prints the four case tables that the program builds from Windows' own
// character functions in the code page of this process, as one entry of
// windows_case_tables.h. tools/capture_case_tables.sh runs it under Wine once
// per code page and writes that file.
#include <cstdio>

#include "core/case_tables.h"
#include "platform/win32.h"

namespace {

void PrintTable(const char* name, const ByteString& table) {
  std::printf("     /* %s */ {", name);
  for (unsigned b = 0; b < kCaseTableSize; ++b) {
    std::printf("%s%s%u", b == 0 ? "" : ",", b % 16 == 0 ? "\n         " : " ", table.Bytes()[b]);
  }
  std::printf("},\n");
}

}  // namespace

int main() {
  BuildCaseTables();
  if (classTable.Length() != kCaseTableSize) return 1;
  std::printf("    {%u,\n", GetACP());
  PrintTable("upper", upperTable);
  PrintTable("lower", lowerTable);
  PrintTable("toggle", toggleTable);
  PrintTable("classes", classTable);
  std::printf("    },\n");
  ReleaseCaseTables();
  return 0;
}
