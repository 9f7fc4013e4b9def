// A command's text (a message, a line of code, a stage's file name) and the
// form a later stage worked out from it, kept beside it for as long as the
// text stays as it is: every way of changing the text drops the kept form,
// so whoever finds one kept knows it was worked out from these very bytes
// without reading them. A copy keeps the form with the text it copies.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class cCmdText {
 public:
  cCmdText() = default;
  explicit cCmdText(std::string_view text) : m_str(text) {}
  cCmdText(const cCmdText&) = default;
  cCmdText(cCmdText&& src) noexcept
      : m_pKept(std::move(src.m_pKept)), m_str(std::exchange(src.m_str, std::string())) {}
  cCmdText& operator=(const cCmdText&) = default;
  cCmdText& operator=(cCmdText&& src) noexcept {
    if (this == &src) return *this;
    m_str = std::exchange(src.m_str, std::string());
    m_pKept = std::move(src.m_pKept);
    src.m_pKept.reset();
    return *this;
  }
  cCmdText& operator=(std::string_view text) {
    m_str.assign(text.data(), text.size());
    m_pKept.reset();
    return *this;
  }
  cCmdText& operator+=(std::string_view text) {
    m_str.append(text.data(), text.size());
    m_pKept.reset();
    return *this;
  }

  const std::string& str() const { return m_str; }
  operator const std::string&() const { return m_str; }
  const char* c_str() const { return m_str.c_str(); }
  size_t size() const { return m_str.size(); }
  bool empty() const { return m_str.empty(); }
  char operator[](size_t i) const { return m_str[i]; }

  // The text to change in place (or to hand to what writes it, as the
  // record's fields are): the kept form goes at once.
  std::string& Edit() {
    m_pKept.reset();
    return m_str;
  }

  // The form kept with the text, null when none is. Only the code command
  // keeps one (its compiled line), so it alone knows the type. The form
  // follows from the text alone, so keeping one changes nothing of what the
  // text says, and a text that many read (a command shared by every copy of
  // its definition) keeps it for all of them.
  const void* Kept() const { return m_pKept.get(); }
  void Keep(std::shared_ptr<const void> pForm) const { m_pKept = std::move(pForm); }

  friend bool operator==(const cCmdText& a, std::string_view b) { return a.m_str == b; }

 private:
  // First: what the code command reads at every run.
  mutable std::shared_ptr<const void> m_pKept;
  std::string m_str;
};
