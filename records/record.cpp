/*
 * Implements the record body format and the file header around it. Each operation first builds
 * descriptor tables through GetFieldTable, which points the thread-local g_pDeclaring at a fresh
 * table while RegisterFields runs, so each Add call lands there. Read takes a field count and the
 * fields' raw bytes, then a string count and the strings, laid out by the reader's file version.
 * Write emits the same layout for nDataVersion. Files are read whole and checked before any body
 * is parsed, and writers reach the disk in one SaveFile call.
 */
#include "records/record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/logs.h"
#include "base/save_file.h"
#include "base/unread_files.h"
#include "platform/fs/file_system.h"
#include "platform/io/byte_reader.h"

// Written into every header; a file whose header is above it is refused as too new.
int32_t nDataVersion = kCurrentDataVersion;
std::atomic<int32_t> nFileVersion{0};
std::atomic<int32_t> bFileTooNew{0};
int32_t bStripCR = 1;

// Thread-local, so loads on different threads never write into one shared sink.
thread_local int16_t wDiscardField = 0;
thread_local int32_t nDiscardField = 0;

namespace {

// The tables a RegisterFields call is declaring into. Set only while
// GetFieldTable runs, so the Add operations need no member of the record.
thread_local FIELDTABLE* g_pDeclaring = nullptr;

// A count or size of 0 or less gives 0 bytes, so such a declaration reads, writes and clears
// nothing; a count of 3 at size 2 gives 6.
size_t FieldBytes(const FIELDDATA& f) {
  if (f.count <= 0 || f.size <= 0) return 0;
  return static_cast<size_t>(f.count) * static_cast<size_t>(f.size);
}

void RemoveCR(std::string& str) { str.erase(std::remove(str.begin(), str.end(), '\r'), str.end()); }

}  // namespace

int FIELDTABLE::NumericBytes() const {
  size_t n = 0;
  for (const FIELDDATA& f : vFields) n += FieldBytes(f);
  return static_cast<int>(n);
}

FIELDTABLE cRecord::GetFieldTable(int32_t nVersion) {
  FIELDTABLE t;
  // Room for the members of most records at once: a file of a million
  // small records builds a table for each, twice (to clear, then to read),
  // and growing it member by member took most of such a load.
  t.vFields.reserve(64);
  // The outer table is restored afterwards, so a RegisterFields that builds another record's table
  // inside it does not leave later Add calls pointing at the inner table.
  FIELDTABLE* pOuter = g_pDeclaring;
  g_pDeclaring = &t;
  RegisterFields(nVersion);
  g_pDeclaring = pOuter;
  return t;
}

void cRecord::AddField(void* p, int n, int nSize) {
  if (!g_pDeclaring) return;
  g_pDeclaring->vFields.push_back({p, n, static_cast<int8_t>(nSize)});
}

void cRecord::AddString(std::string* p, int n) {
  if (!g_pDeclaring) return;
  for (int i = 0; i < n; ++i) g_pDeclaring->vStrings.push_back({p});
}

void cRecord::ClearFields() {
  if (!g_pDeclaring) return;
  g_pDeclaring->vFields.clear();
  g_pDeclaring->vStrings.clear();
}

void cRecord::Read(cDataReader& r) {
  FIELDTABLE t = GetFieldTable(r.FileVersion());
  // The count is checked against the table of the file's own version: a table of 10 fields takes a
  // stored count of 0 to 10, and 12 fails the stream.
  int32_t nFields = r.I32();
  if (r.Failed()) return;
  // Fewer fields than declared is how old files look; more (or a negative
  // count) means the file is not what this class can read.
  if (nFields < 0 || nFields > static_cast<int32_t>(t.vFields.size())) {
    DebugLogF("record: %d numeric fields stored, %d known (version %d)", nFields,
              static_cast<int>(t.vFields.size()), r.FileVersion());
    r.Fail();
    return;
  }
  for (int32_t i = 0; i < nFields; ++i) {
    const FIELDDATA& f = t.vFields[i];
    // A field declared without storage still consumes its bytes, so the fields after it stay
    // aligned.
    if (f.data)
      r.ReadBytes(f.data, FieldBytes(f));
    else
      r.Skip(FieldBytes(f));
    if (r.Failed()) return;
  }
  // Strings follow the stored fields directly; declared fields past the stored count keep their
  // values.
  ReadStrings(r, t);
}

void cRecord::ReadStrings(cDataReader& r, FIELDTABLE& t) {
  int32_t nStrings = r.I32();
  if (r.Failed()) return;
  if (nStrings < 0 || nStrings > static_cast<int32_t>(t.vStrings.size())) {
    DebugLogF("record: %d strings stored, %d known (version %d)", nStrings,
              static_cast<int>(t.vStrings.size()), r.FileVersion());
    r.Fail();
    return;
  }
  for (int32_t i = 0; i < nStrings; ++i) {
    if (!r.String(*t.vStrings[i].string)) return;
  }
  if (bStripCR) {
    for (STRFIELDDATA& s : t.vStrings) RemoveCR(*s.string);
  }
}

void cRecord::Write(cDataWriter& w) {
  FIELDTABLE t = GetFieldTable(nDataVersion);
  // All fields of the current version are written; one without storage writes zeros of its width
  // to hold the layout.
  w.I32(static_cast<int32_t>(t.vFields.size()));
  for (const FIELDDATA& f : t.vFields) {
    size_t n = FieldBytes(f);
    if (f.data) {
      w.Bytes(f.data, n);
    } else {
      for (size_t i = 0; i < n; ++i) w.U8(0);
    }
  }
  WriteStrings(w, t);
}

void cRecord::WriteStrings(cDataWriter& w, FIELDTABLE& t) {
  w.I32(static_cast<int32_t>(t.vStrings.size()));
  for (STRFIELDDATA& s : t.vStrings) {
    // The stored text ends at its first 0 byte; the member is cut the same
    // way, so what is kept in memory is what a reload gives.
    std::string& str = *s.string;
    size_t nZero = str.find('\0');
    if (nZero != std::string::npos) str.resize(nZero);
    w.String(str);
  }
}

void cRecord::Clear() {
  FIELDTABLE t = GetFieldTable(nDataVersion);
  for (const FIELDDATA& f : t.vFields) {
    if (f.data) std::memset(f.data, 0, FieldBytes(f));
  }
  for (STRFIELDDATA& s : t.vStrings) s.string->clear();
}

void cRecord::Copy(cRecord& src) {
  if (&src == this) return;
  FIELDTABLE t = GetFieldTable(nDataVersion);
  FIELDTABLE ts = src.GetFieldTable(nDataVersion);
  // Tables pair by index, each pair copying the smaller of the two widths, so only members both
  // sides declare are copied; storage shared by both is left as it is.
  size_t nFields = std::min(t.vFields.size(), ts.vFields.size());
  for (size_t i = 0; i < nFields; ++i) {
    const FIELDDATA& f = t.vFields[i];
    const FIELDDATA& fs = ts.vFields[i];
    size_t n = std::min(FieldBytes(f), FieldBytes(fs));
    if (f.data && fs.data && f.data != fs.data) std::memmove(f.data, fs.data, n);
  }
  size_t nStrings = std::min(t.vStrings.size(), ts.vStrings.size());
  for (size_t i = 0; i < nStrings; ++i) *t.vStrings[i].string = *ts.vStrings[i].string;
}

void cRecord::StripCR() {
  FIELDTABLE t = GetFieldTable(nDataVersion);
  for (STRFIELDDATA& s : t.vStrings) RemoveCR(*s.string);
}

int cRecord::Load(const std::string& strFileName) {
  // A refused or unreadable file returns before Read and leaves the record untouched; only a
  // failure inside the body is noted as damage.
  std::unique_ptr<cDataReader> r = DataFileOpenRead(strFileName, MaxFileBytes());
  if (!r) return 0;
  Read(*r);
  bool bOk = !r->Failed();
  if (!bOk) NoteDamagedDataFile(strFileName, *r);
  DataFileClose(r);
  return bOk ? 1 : 0;
}

// No size cap and no damage note here: the bytes are the caller's, header included.
int cRecord::LoadFromBytes(const uint8_t* pData, size_t nSize) {
  std::unique_ptr<cDataReader> r = DataFileOpenBytes(pData, nSize);
  if (!r) return 0;
  Read(*r);
  return r->Failed() ? 0 : 1;
}

int cRecord::Save(const std::string& strFileName) {
  std::unique_ptr<cDataWriter> w = DataFileOpenWrite();
  Write(*w);
  return DataFileCommit(strFileName, *w) ? 1 : 0;
}

std::vector<uint8_t> cRecord::SaveToBytes() {
  std::unique_ptr<cDataWriter> w = DataFileOpenWrite();
  Write(*w);
  return std::move(w->Data());
}

std::unique_ptr<cDataReader> DataFileOpenBytes(const uint8_t* pData, size_t nSize) {
  plat::io::cByteReader header(pData, nSize);
  const uint32_t nVersion = header.U32();
  if (header.Failed()) return nullptr;
  // Set before the version check, so a refused file's version is still there for the message that
  // names it. A header of 784 against 783 sets bFileTooNew and gives null.
  nFileVersion = static_cast<int32_t>(nVersion);
  // Unsigned: a header of 0xFFFFFFFF is far too new, not very old.
  if (nVersion > static_cast<uint32_t>(nDataVersion)) {
    bFileTooNew = 1;
    return nullptr;
  }
  bFileTooNew = 0;
  return std::make_unique<cDataReader>(pData + 4, nSize - 4, static_cast<int32_t>(nVersion));
}

std::unique_ptr<cDataReader> DataFileOpenRead(const std::string& strFileName, size_t nMaxBytes) {
  const std::string strName = strFileName.empty() ? std::string("err") : strFileName;
  // The whole file is read first, so every count can be checked against
  // what the file really holds.
  std::vector<uint8_t> vBytes;
  std::string strWhy;
  if (!plat::fs::ReadWholeFile(strName, vBytes, nMaxBytes, &strWhy)) {
    NoteUnreadFile(strFileName, strWhy);
    return nullptr;
  }
  if (vBytes.size() < 4) {
    NoteUnreadFile(strFileName, "it is " + std::to_string(vBytes.size()) +
                                    " bytes long, too short to hold its 4-byte format version");
    return nullptr;
  }
  // The probe reads vBytes in place and is dropped before the erase below shifts those bytes; the
  // returned reader then owns the body.
  std::unique_ptr<cDataReader> probe = DataFileOpenBytes(vBytes.data(), vBytes.size());
  if (!probe) {
    NoteUnreadFile(strFileName, "it was written by a newer version of the program: format " +
                                    std::to_string(static_cast<uint32_t>(nFileVersion.load())) +
                                    ", and this one reads " + std::to_string(nDataVersion) +
                                    " and older");
    return nullptr;
  }
  ForgetUnreadFile(strFileName);
  int32_t nVersion = probe->FileVersion();
  probe.reset();
  vBytes.erase(vBytes.begin(), vBytes.begin() + 4);
  return std::make_unique<cDataReader>(std::move(vBytes), nVersion);
}

// A body that fails at byte 10 of 100 is reported as byte 14 of 104.
void NoteDamagedDataFile(const std::string& strFileName, const cDataReader& r) {
  // Counted in the file's bytes, its 4-byte version included.
  NoteUnreadFile(strFileName, "it is damaged or cut short: reading broke off at byte " +
                                  std::to_string(r.Position() + 4) + " of its " +
                                  std::to_string(r.Size() + 4));
}

std::unique_ptr<cDataWriter> DataFileOpenWrite() {
  auto w = std::make_unique<cDataWriter>();
  w->U32(static_cast<uint32_t>(nDataVersion));
  return w;
}

bool DataFileCommit(const std::string& strFileName, const cDataWriter& w) {
  const std::vector<uint8_t>& v = w.Data();
  return SaveFile(strFileName, v.data(), v.size());
}

void DataFileClose(std::unique_ptr<cDataReader>& r) { r.reset(); }

void KeepUnreadableRecordFile(const std::string& strFileName) {
  // Reads bFileTooNew as the last open left it, so no other file may be opened between the failed
  // load and this call.
  KeepUnreadablePlayerFile(strFileName, bFileTooNew ? eUnreadable::Newer : eUnreadable::CannotRead);
}

void ReadSubRecord(cRecord& rec, cDataReader& r) {
  cDataReader::cNest nest(r);
  if (!nest.Ok()) return;
  rec.Read(r);
}

void ReadStringVector(std::vector<std::string>& v, cDataReader& r) {
  // Each string takes at least its 4-byte length: with 12 bytes left, a count of 3 passes and 4
  // fails before anything is allocated.
  uint32_t nCount = r.Count(4);
  if (r.Failed()) return;
  // Cleared first so every element starts empty; a string that fails leaves itself and those after
  // it empty.
  v.clear();
  v.resize(nCount);
  for (std::string& str : v) {
    if (!r.String(str)) return;
  }
}

void WriteStringVector(const std::vector<std::string>& v, cDataWriter& w) {
  w.U32(static_cast<uint32_t>(v.size()));
  for (const std::string& str : v) w.String(str);
}
