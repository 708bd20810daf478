/*
 * Reports each pair of kind and path once, through a replaceable function that writes to standard
 * error by default. One mutex guards both the set of reported pairs and the function pointer.
 */
#include "engine/resources/load_report.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace engine {
namespace {

void toStderr(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

struct ReportState {
    std::mutex m;
    std::set<std::pair<std::string, std::string>> reported;  // kind, path
    void (*report)(const std::string&) = toStderr;
};

ReportState& state() {
    static ReportState s;
    return s;
}

}  // namespace

void reportUnloadable(const std::string& kind, const std::string& path, const std::string& why) {
    ReportState& s = state();
    std::lock_guard<std::mutex> lock(s.m);
    // The reason is not part of the key, so a later failure of the same file for another reason
    // stays silent.
    if (!s.reported.emplace(kind, path).second) return;
    // Called with the mutex held, so a reporter must not call back into these functions:
    // std::mutex is not recursive.
    s.report("assets: cannot load " + kind + " " + path + ": " + why);
}

void setLoadReporter(void (*report)(const std::string& line)) {
    ReportState& s = state();
    std::lock_guard<std::mutex> lock(s.m);
    s.report = report ? report : toStderr;
}

void forgetReportedLoads() {
    ReportState& s = state();
    std::lock_guard<std::mutex> lock(s.m);
    s.reported.clear();
}

}  // namespace engine
