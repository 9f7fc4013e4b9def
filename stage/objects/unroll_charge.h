// The commands the loops of one command list added when it was unrolled,
// counted in the tally of its play for as long as the list is held: the
// built list carries the charge (stage/objects/play_flows.h), and every
// object made from its definition shares that one list, so the tally counts
// each distinct list once and its end gives the count back. The play bounds
// the tally, which is what the unrolled lists it holds take in memory. An
// object's run states are counted in a tally of their own the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

class cUnrollCharge {
 public:
  cUnrollCharge() = default;
  // Counts nCmds in the tally (none below 0).
  cUnrollCharge(const std::shared_ptr<int64_t>& pTally, int64_t nCmds) {
    if (!pTally) return;
    m_pTally = pTally;
    m_nCmds = nCmds > 0 ? nCmds : 0;
    *m_pTally += m_nCmds;
  }
  cUnrollCharge(const cUnrollCharge& src) : cUnrollCharge(src.m_pTally, src.m_nCmds) {}
  cUnrollCharge(cUnrollCharge&& src) noexcept
      : m_pTally(std::move(src.m_pTally)), m_nCmds(std::exchange(src.m_nCmds, 0)) {}
  cUnrollCharge& operator=(const cUnrollCharge& src) {
    if (this != &src) *this = cUnrollCharge(src);
    return *this;
  }
  cUnrollCharge& operator=(cUnrollCharge&& src) noexcept {
    if (this == &src) return *this;
    Release();
    m_pTally = std::move(src.m_pTally);
    m_nCmds = std::exchange(src.m_nCmds, 0);
    return *this;
  }
  ~cUnrollCharge() { Release(); }

  int64_t Cmds() const { return m_nCmds; }
  // A charge of nCmds in the same tally (in none when this one counts in
  // none).
  cUnrollCharge Share(int64_t nCmds) const { return cUnrollCharge(m_pTally, nCmds); }
  // Counts nCmds from now on, in place of what it counted.
  void Recount(int64_t nCmds) {
    if (!m_pTally) return;
    if (nCmds < 0) nCmds = 0;
    *m_pTally += nCmds - m_nCmds;
    m_nCmds = nCmds;
  }

 private:
  void Release() {
    if (m_pTally) *m_pTally -= m_nCmds;
    m_pTally.reset();
    m_nCmds = 0;
  }
  std::shared_ptr<int64_t> m_pTally;
  int64_t m_nCmds = 0;
};
