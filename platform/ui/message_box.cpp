// Message boxes: handed to the back end's box service; scripted and default
// answers for boxes nobody is there to answer.
#include "platform/ui/message_box.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/text/cp932.h"
#include "platform/ui/box_service.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/dialog_service.h"

namespace plat {

namespace {

struct cBoxScript {
  std::mutex mtx;
  std::deque<int> answers;
} g_Script;

// A transcript line met since the last flush, with the times it came.
struct BOXLINE {
  std::string strLine;
  int64_t nTimes = 0;
};

// The transcript's repeated lines. Lines past the first kBoxLinesKept
// different ones are counted together, so a stage that shows a new text
// every frame is bounded too.
constexpr size_t kBoxLinesKept = 256;

struct cBoxTranscript {
  std::mutex mtx;
  std::vector<BOXLINE> lines;
  BOXLINE others;
} g_Transcript;

// Writes a line of the transcript, or counts it when it has been written
// kBoxLinesShown times since the last flush.
void WriteTranscriptLine(const std::string& strLine) {
  std::lock_guard<std::mutex> lock(g_Transcript.mtx);
  BOXLINE* pLine = nullptr;
  for (BOXLINE& l : g_Transcript.lines)
    if (l.strLine == strLine) pLine = &l;
  if (!pLine && g_Transcript.lines.size() < kBoxLinesKept)
    pLine = &g_Transcript.lines.emplace_back(BOXLINE{strLine, 0});
  if (!pLine) {
    pLine = &g_Transcript.others;
    // The first left out stands for the others.
    if (pLine->nTimes == kBoxLinesShown) pLine->strLine = strLine;
  }
  const int64_t nTime = ++pLine->nTimes;
  if (nTime <= kBoxLinesShown) {
    std::fprintf(stderr, "%s\n", strLine.c_str());
    std::fflush(stderr);
  }
}

uint32_t ButtonsOf(uint32_t type) { return type & 0xF; }

bool HasButton(uint32_t type, int nId) {
  switch (ButtonsOf(type)) {
    case MB_OKCANCEL:
      return nId == IDOK || nId == IDCANCEL;
    case MB_YESNO:
      return nId == IDYES || nId == IDNO;
    default:
      return nId == IDOK;
  }
}

const char* AnswerName(int nId) {
  switch (nId) {
    case IDOK:
      return "ok";
    case IDCANCEL:
      return "cancel";
    case IDYES:
      return "yes";
    case IDNO:
      return "no";
    default:
      return "?";
  }
}

void ReadEnvironmentAnswers() {
  const char* sz = std::getenv("BRIMVALE_BOX_ANSWERS");
  if (!sz) return;
  std::string s = sz;
  size_t nPos = 0;
  while (nPos <= s.size()) {
    size_t nEnd = s.find(',', nPos);
    if (nEnd == std::string::npos) nEnd = s.size();
    std::string w = s.substr(nPos, nEnd - nPos);
    if (w == "ok")
      g_Script.answers.push_back(IDOK);
    else if (w == "cancel")
      g_Script.answers.push_back(IDCANCEL);
    else if (w == "yes")
      g_Script.answers.push_back(IDYES);
    else if (w == "no")
      g_Script.answers.push_back(IDNO);
    nPos = nEnd + 1;
  }
}

}  // namespace

int DefaultBoxAnswer(uint32_t type) {
  switch (ButtonsOf(type)) {
    case MB_OKCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    default:
      return IDOK;
  }
}

int AnswerUnattended(const std::string& text, const std::string& caption, uint32_t type) {
  int nAnswer = DefaultBoxAnswer(type);
  bool bScripted = false;
  {
    std::lock_guard<std::mutex> lock(g_Script.mtx);
    if (!g_Script.answers.empty()) {
      int n = g_Script.answers.front();
      g_Script.answers.pop_front();
      if (HasButton(type, n)) {
        nAnswer = n;
        bScripted = true;
      }
    }
  }
  // One line per box, so the transcript reads line by line beside the
  // program's other lines.
  std::string strText = Cp932ToUtf8(text);
  for (char& ch : strText)
    if (ch == '\n' || ch == '\r') ch = ' ';
  WriteTranscriptLine("brimvale box [" + Cp932ToUtf8(caption) + "] " + strText + " -> " +
                      AnswerName(nAnswer) + " (" + (bScripted ? "script" : "default") + ")");
  return nAnswer;
}

void FlushBoxTranscript() {
  std::lock_guard<std::mutex> lock(g_Transcript.mtx);
  auto Flush = [](const BOXLINE& l, const char* szMore) {
    const int64_t nMore = l.nTimes - kBoxLinesShown - 1;
    if (nMore < 0) return;
    if (nMore == 0)
      std::fprintf(stderr, "%s\n", l.strLine.c_str());
    else
      std::fprintf(stderr, "%s (and %lld %s)\n", l.strLine.c_str(), static_cast<long long>(nMore),
                   szMore);
  };
  for (const BOXLINE& l : g_Transcript.lines) Flush(l, "more like it");
  Flush(g_Transcript.others, "more boxes");
  std::fflush(stderr);
  g_Transcript.lines.clear();
  g_Transcript.others = BOXLINE{};
}

void SetScriptedBoxAnswers(const std::vector<int>& answers) {
  std::lock_guard<std::mutex> lock(g_Script.mtx);
  g_Script.answers.assign(answers.begin(), answers.end());
}

void InitMessageBoxes() {
  {
    std::lock_guard<std::mutex> lock(g_Script.mtx);
    ReadEnvironmentAnswers();
  }
  ReadDialogAnswersFromEnvironment();
  GetBackend().pBoxes->Open();
  GetBackend().pDialogs->Open();
}

void ShutdownMessageBoxes() {
  FlushBoxTranscript();
  GetBackend().pDialogs->Close();
  GetBackend().pBoxes->Close();
}

int MessageBox(WndHandle, const std::string& text, const std::string& caption, uint32_t type) {
  return GetBackend().pBoxes->Ask(text, caption, type);
}

}  // namespace plat
