// The ratio table of the side-by-side blit benchmarks.
#include "peer_ratios.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace benchreport {

// Prints as the console does, then keeps each "Peer" run's CPU seconds per iteration, keyed by the
// name up to its last slash and then by the part after it.
void cPeerRatioReporter::ReportRuns(const std::vector<Run>& reports) {
  ConsoleReporter::ReportRuns(reports);
  for (const Run& run : reports) {
    if (run.error_occurred) continue;
    // Of repeated runs only the median row counts, so mean and deviation rows never overwrite it.
    const bool bMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    const bool bSingle = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    if (!bMedian && !bSingle) continue;
    const std::string strName = run.run_name.str();
    if (strName.rfind("Peer", 0) != 0) continue;
    const size_t nSlash = strName.rfind('/');
    if (nSlash == std::string::npos) continue;
    // Adjusted CPU time is per iteration in the run's unit; for example 2.5 in microseconds
    // becomes 2.5e-6 seconds.
    const double dSeconds =
        run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    // "Peer32/fill/SDL2" files under work "Peer32/fill" and who "SDL2"; a repeated name overwrites
    // the earlier time.
    m_Times[strName.substr(0, nSlash)][strName.substr(nSlash + 1)] = dSeconds;
  }
}

void cPeerRatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  if (m_Times.empty()) return;
  // The peers' forms, in the table's order.
  static constexpr const char* kPeers[] = {"SDL2", "SDL2_RLE", "Pixman"};
  std::printf("\nOurs against the peers (CPU time; below 1.00 is faster than the peer):\n");
  std::printf("%-40s %-10s %9s", "work", "ours", "time_us");
  for (const char* szPeer : kPeers) std::printf(" %9s", ("/" + std::string(szPeer)).c_str());
  std::printf(" %9s\n", "/fastest");
  for (const auto& [strWork, who] : m_Times) {
    // Zero means no peer time yet; if no peer ran, the fastest column prints 0.00.
    double dBest = 0;
    for (const char* szPeer : kPeers)
      if (const auto p = who.find(szPeer); p != who.end() && (dBest == 0 || p->second < dBest))
        dBest = p->second;
    for (const auto& [strWho, dTime] : who) {
      // Only our rows are printed; the name shows without its "Ours_" prefix.
      if (strWho.rfind("Ours_", 0) != 0) continue;
      // Ours at 3e-6 s against a peer at 6e-6 s gives 0.50; a missing or zero peer time gives
      // 0.00.
      auto ratio = [&](double d) { return d > 0 ? dTime / d : 0.0; };
      std::printf("%-40s %-10s %9.2f", strWork.c_str(), strWho.c_str() + 5, dTime * 1e6);
      for (const char* szPeer : kPeers) {
        const auto p = who.find(szPeer);
        std::printf(" %9.2f", p != who.end() ? ratio(p->second) : 0.0);
      }
      std::printf(" %9.2f\n", ratio(dBest));
    }
  }
}

}  // namespace benchreport
