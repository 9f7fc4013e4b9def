/*
 * Stores, reads and updates one condition. Which fields are stored depends on the file version.
 * Read fills the fields, then Renumber moves an older file's kinds, statuses and targets to
 * today's numbers, and each step applies only to files older than the version that brought it.
 */
#include "flow/cond.h"

void cCond::RegisterFields(int32_t nVersion) {
  ClearFields();
  AddByte(&m_cKind);
  AddDword(&m_nConstant);
  // Files before 110 store neither the random range nor the operand fields, so those members are
  // not read and keep what they held.
  if (nVersion >= 110) {
    AddDword(&m_nRandLow);
    AddDword(&m_nRandHigh);
    AddByte(&m_cObject);
    AddByte(&m_cStatus);
    AddByte(&m_cLeftKind);
    AddByte(&m_cVarScope);
    AddWord(&m_sVarNum);
    AddByte(&m_cRightSource);
    AddByte(&m_cRightObject);
    AddByte(&m_cRightStatus);
    AddByte(&m_cRightVarScope);
    AddWord(&m_sRightVarNum);
  } else {
    // Two 16-bit values that no later format kept.
    AddWord(&wDiscardField);
    AddWord(&wDiscardField);
  }
  AddByte(&m_cCompare);
  if (nVersion >= 43) AddByte(&m_cPercent);
  AddByte(&m_cShape);
}

bool cCond::Matches(const cCond& o) const {
  return m_cKind == o.m_cKind && m_cLeftKind == o.m_cLeftKind && m_cVarScope == o.m_cVarScope &&
         m_cObject == o.m_cObject && m_cStatus == o.m_cStatus && m_sVarNum == o.m_sVarNum &&
         m_cRightSource == o.m_cRightSource && m_nConstant == o.m_nConstant &&
         m_nRandLow == o.m_nRandLow && m_nRandHigh == o.m_nRandHigh &&
         m_cRightObject == o.m_cRightObject && m_cRightStatus == o.m_cRightStatus &&
         m_cRightVarScope == o.m_cRightVarScope && m_sRightVarNum == o.m_sRightVarNum &&
         m_cCompare == o.m_cCompare && m_cPercent == o.m_cPercent && m_cShape == o.m_cShape;
}

void cCond::Read(cDataReader& r) {
  cRecord::Read(r);
  if (r.FileVersion() < kCurrentDataVersion) Renumber(r.FileVersion());
}

void cCond::Renumber(int32_t v) {
  // The steps run oldest first, and each one works on numbers the earlier steps already moved. An
  // old kind 5 becomes 7 here, and the next line tests kind 6 in the new numbering.
  if (v < 160 && m_cKind >= 5) m_cKind += 2;
  // The state condition "on screen" once meant the opposite.
  if (v < 161 && m_cKind == 6 && m_cStatus == 2) m_cCompare ^= 1;
  // Statuses were inserted into the catalogue at 10 (168) and 5 (203).
  for (int nStep = 0; nStep < 2; ++nStep) {
    const int32_t nBefore = nStep == 0 ? 168 : 203;
    const int nFrom = nStep == 0 ? 10 : 5;
    if (v >= nBefore || m_cKind != 4) continue;
    // A file before 168 takes both steps: status 10 becomes 11, then 12, while status 7 becomes
    // only 8. A side moves only when it is a status and its object is not 2.
    if (m_cLeftKind == 0 && m_cObject != 2 && m_cStatus >= nFrom) ++m_cStatus;
    if (m_cRightSource == 2 && m_cRightObject != 2 && m_cRightStatus >= nFrom) ++m_cRightStatus;
  }
  if (v < 210 && m_cKind == 5 && m_cObject != 2 && m_cStatus >= 6) ++m_cStatus;
  if (m_cKind == 7) {
    if (v < 657) m_cObject = 0;
    if (v < 745) m_cLeftKind = 0;
    if (v < 746) {
      m_cRightSource = 1;
      m_cRightObject = 1;
    }
  }
  // Three target slots were added before the old subjects from 2 up.
  if (v < 767 && (m_cKind == 4 || m_cKind == 5)) {
    // Old object 2 becomes 5, and old object 4 becomes 7.
    if (m_cObject >= 2) m_cObject += 3;
    if (m_cRightObject >= 2) m_cRightObject += 3;
  }
}

void ReadConditionVector(COND_VECTOR& v, cDataReader& r) { ReadRecordVector(v, r, cCond()); }
