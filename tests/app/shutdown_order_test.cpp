// The order of the shutdown steps: the case tables first, then the thread's
// settings (the memory, the slot's value, the slot), COM last. The stand-in's
// functions that shutdown calls are wrapped at link time (tests/CMakeLists.txt
// puts in --wrap for their symbols), so that each call after the program's
// main function has returned is noted in order before it goes on to the
// stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/process.h"
#include "core/case_tables.h"
#include "platform/win32.h"

namespace {

bool noting = false;
std::vector<std::string> calls;

void Note(const char* call) {
  if (noting) calls.push_back(call);
}

}  // namespace

// The wrappers, under the names the linker gives them for the stand-in's
// functions.
extern "C" {
void __real__Z13SysFreeStringPDs(BSTR string);
HGLOBAL __real__Z10GlobalFreePv(HGLOBAL memory);
BOOL __real__Z11TlsSetValuejPv(DWORD index, LPVOID value);
BOOL __real__Z7TlsFreej(DWORD index);
void __real__Z14CoUninitializev();

void __wrap__Z13SysFreeStringPDs(BSTR string) {
  if (string) Note("SysFreeString");
  __real__Z13SysFreeStringPDs(string);
}
HGLOBAL __wrap__Z10GlobalFreePv(HGLOBAL memory) {
  Note("GlobalFree");
  return __real__Z10GlobalFreePv(memory);
}
BOOL __wrap__Z11TlsSetValuejPv(DWORD index, LPVOID value) {
  Note(value ? "TlsSetValue" : "TlsSetValue(null)");
  return __real__Z11TlsSetValuejPv(index, value);
}
BOOL __wrap__Z7TlsFreej(DWORD index) {
  Note("TlsFree");
  return __real__Z7TlsFreej(index);
}
void __wrap__Z14CoUninitializev() {
  Note("CoUninitialize");
  __real__Z14CoUninitializev();
}
}

namespace {

TEST(ShutdownOrder, CaseTablesThenTheThreadsSettingsThenCom) {
  calls.clear();
  EXPECT_EQ(RunProcess([]() -> std::int32_t {
              BuildCaseTables();
              noting = true;
              return 0;
            }),
            0);
  noting = false;
  EXPECT_EQ(calls, (std::vector<std::string>{"SysFreeString", "SysFreeString", "SysFreeString",
                                             "SysFreeString", "GlobalFree", "TlsSetValue(null)",
                                             "TlsFree", "CoUninitialize"}));
}

}  // namespace
