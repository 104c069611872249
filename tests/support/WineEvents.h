// The events a program reports with ReportEventW, as Wine shows them: it
// keeps no event log, but with WINEDEBUG=+eventlog prints each string of an
// event on its eventlog channel, at the level of the event type ("err" for
// an error, "warn" for a warning, "trace" for information), one line each:
//   0123:err:eventlog:ReportEventW L"Die \00e4nderung"
// Before them, on the advapi channel's fixme class, the call itself with
// its arguments, the event ID the fourth:
//   0123:fixme:advapi:ReportEventW (0x5a,0x0004,0x0000,0x00000002,...): stub
// Wine writes these to the standard error it gives the programs a test
// starts, which is the test's own: tests/rig/stderr-file.sh keeps it in a
// file the test reads (PK_STDERR_FILE).
#pragma once
#include <string>
#include <vector>

namespace pktest {

// The environment setting that makes Wine print the events.
const wchar_t kEventLogDebug[] = L"-all,+eventlog,fixme+advapi";

struct EventString {
    std::string level;  // "err", "warn" or "trace"
    std::wstring text;  // as far as Wine printed it
    bool cut = false;   // Wine printed only the start of a long string
    unsigned long id = 0;  // the event's ID; 0 when no call was printed
};

// The event strings printed in text, in order.
std::vector<EventString> EventStrings(const std::string& text);

// What this test program's standard error gains from a point on.
class StderrFile {
public:
    // From what the file holds now on.
    StderrFile();
    // False when the test was not started through stderr-file.sh.
    bool IsAvailable() const { return !path_.empty(); }
    // Everything written since the construction or the last call.
    std::string TakeNew();

private:
    std::wstring path_;
    size_t seen_ = 0;
};

}  // namespace pktest
