// Who points at an object: pairs of a pointer and a slot, each pair at most
// once, walked in the order they were made. The player is pointed at by
// every character on the stage, and characters come and go by the thousand:
// a long list finds a pair by its index instead of by a walk, and a pair
// taken out of it leaves a hole (a null pointer), which the walks skip,
// until the holes outnumber the pairs and the list is packed again. A short
// list is a plain vector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <unordered_map>
#include <vector>

template <typename REF, auto PTR, auto SLOT>
class cBackRefs {
 public:
  class const_iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = REF;
    using difference_type = std::ptrdiff_t;
    using pointer = const REF*;
    using reference = const REF&;

    const_iterator() = default;
    const_iterator(const REF* p, const REF* pBegin, const REF* pEnd)
        : m_p(p), m_pBegin(pBegin), m_pEnd(pEnd) {
      SkipForward();
    }
    reference operator*() const { return *m_p; }
    pointer operator->() const { return m_p; }
    const_iterator& operator++() {
      ++m_p;
      SkipForward();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++*this;
      return was;
    }
    const_iterator& operator--() {
      do --m_p;
      while (m_p != m_pBegin && IsHole(*m_p));
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator was = *this;
      --*this;
      return was;
    }
    bool operator==(const const_iterator& o) const { return m_p == o.m_p; }

   private:
    void SkipForward() {
      while (m_p != m_pEnd && IsHole(*m_p)) ++m_p;
    }
    const REF* m_p = nullptr;
    const REF* m_pBegin = nullptr;
    const REF* m_pEnd = nullptr;
  };
  using reverse_iterator = std::reverse_iterator<const_iterator>;

  // Adds the pair at the end unless it is there already (or has no
  // pointer); false then.
  bool Add(const REF& ref) {
    if (IsHole(ref) || Find(ref) != kNone) return false;
    m_vecRefs.push_back(ref);
    ++m_nLive;
    if (m_bIndexed)
      m_Index.emplace(KeyOf(ref), m_vecRefs.size() - 1);
    else if (m_vecRefs.size() > kIndexFrom)
      BuildIndex();
    return true;
  }
  // Takes the pair out, where it is there; false when it is not.
  bool Remove(const REF& ref) {
    const size_t n = Find(ref);
    if (n == kNone) return false;
    --m_nLive;
    if (!m_bIndexed) {
      m_vecRefs.erase(m_vecRefs.begin() + static_cast<std::ptrdiff_t>(n));
      return true;
    }
    m_Index.erase(KeyOf(ref));
    m_vecRefs[n].*PTR = nullptr;
    while (!m_vecRefs.empty() && IsHole(m_vecRefs.back())) m_vecRefs.pop_back();
    if (m_vecRefs.size() - m_nLive > m_nLive) Pack();
    return true;
  }
  bool Contains(const REF& ref) const { return Find(ref) != kNone; }
  void clear() {
    m_vecRefs.clear();
    m_nLive = 0;
    m_Index.clear();
    m_bIndexed = false;
  }
  size_t size() const { return m_nLive; }
  bool empty() const { return m_nLive == 0; }

  const_iterator begin() const { return At(0); }
  const_iterator end() const { return At(m_vecRefs.size()); }
  reverse_iterator rbegin() const { return reverse_iterator(end()); }
  reverse_iterator rend() const { return reverse_iterator(begin()); }

 private:
  // Past this many entries a list keeps its index.
  static constexpr size_t kIndexFrom = 32;
  static constexpr size_t kNone = static_cast<size_t>(-1);

  struct KEY {
    const void* p;
    int64_t n;
    bool operator==(const KEY& o) const { return p == o.p && n == o.n; }
  };
  struct KEYHASH {
    size_t operator()(const KEY& k) const {
      return std::hash<const void*>()(k.p) ^ (std::hash<int64_t>()(k.n) * 0x9E3779B97F4A7C15ull);
    }
  };

  static bool IsHole(const REF& r) { return r.*PTR == nullptr; }
  static KEY KeyOf(const REF& r) { return KEY{r.*PTR, static_cast<int64_t>(r.*SLOT)}; }

  const_iterator At(size_t n) const {
    const REF* p = m_vecRefs.data();
    return const_iterator(p + n, p, p + m_vecRefs.size());
  }
  size_t Find(const REF& ref) const {
    if (IsHole(ref)) return kNone;
    if (m_bIndexed) {
      const auto it = m_Index.find(KeyOf(ref));
      return it == m_Index.end() ? kNone : it->second;
    }
    for (size_t i = 0; i < m_vecRefs.size(); ++i)
      if (m_vecRefs[i].*PTR == ref.*PTR && m_vecRefs[i].*SLOT == ref.*SLOT) return i;
    return kNone;
  }
  void BuildIndex() {
    m_Index.clear();
    m_Index.reserve(m_vecRefs.size());
    for (size_t i = 0; i < m_vecRefs.size(); ++i)
      if (!IsHole(m_vecRefs[i])) m_Index.emplace(KeyOf(m_vecRefs[i]), i);
    m_bIndexed = true;
  }
  // The holes go, the pairs keep their order.
  void Pack() {
    size_t nTo = 0;
    for (size_t i = 0; i < m_vecRefs.size(); ++i)
      if (!IsHole(m_vecRefs[i])) m_vecRefs[nTo++] = m_vecRefs[i];
    m_vecRefs.resize(nTo);
    BuildIndex();
  }

  std::vector<REF> m_vecRefs;
  size_t m_nLive = 0;
  bool m_bIndexed = false;
  std::unordered_map<KEY, size_t, KEYHASH> m_Index;
};
