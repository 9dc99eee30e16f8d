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

// The wrappers: the linker sends each call of a wrapped function to
// __wrap_<name>, and __real_<name> is the function itself.
extern "C" {
void __real_SysFreeString(BSTR string);
HGLOBAL __real_GlobalFree(HGLOBAL memory);
BOOL __real_TlsSetValue(DWORD index, LPVOID value);
BOOL __real_TlsFree(DWORD index);
void __real_CoUninitialize();

void __wrap_SysFreeString(BSTR string) {
  if (string) Note("SysFreeString");
  __real_SysFreeString(string);
}
HGLOBAL __wrap_GlobalFree(HGLOBAL memory) {
  Note("GlobalFree");
  return __real_GlobalFree(memory);
}
BOOL __wrap_TlsSetValue(DWORD index, LPVOID value) {
  Note(value ? "TlsSetValue" : "TlsSetValue(null)");
  return __real_TlsSetValue(index, value);
}
BOOL __wrap_TlsFree(DWORD index) {
  Note("TlsFree");
  return __real_TlsFree(index);
}
void __wrap_CoUninitialize() {
  Note("CoUninitialize");
  __real_CoUninitialize();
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
