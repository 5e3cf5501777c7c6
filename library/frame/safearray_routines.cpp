#include "safearray_routines.h"

#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "work_memory.h"

namespace tv {

namespace {

// The descriptor of a vector block lies this many bytes into the block; the VARTYPE fills the last 4
// of them.
constexpr std::size_t header_bytes = 16;

// The vectors made here and not yet destroyed, so that sa_destroy frees only its own blocks. A
// vector is made and destroyed by the thread that uses it (the arrays of a call belong to its
// thread), so each thread keeps its own set and no lock is needed. The set has no fixed limit: a
// vector the host destroys itself leaves its entry behind, and a bounded list would run full.
thread_local std::unordered_set<const SAFEARRAY *> live;

bool remember(const SAFEARRAY *psa) {
  try {
    live.insert(psa);
    return true;
  } catch (...) {  // no memory for the entry: the caller frees the block and answers NULL
    return false;
  }
}

bool forget(const SAFEARRAY *psa) { return live.erase(psa) != 0; }

bool is_live(const SAFEARRAY *psa) { return live.count(psa) != 0; }

}  // namespace

SAFEARRAY *sa_create_vector(VARTYPE vt, int lbound, unsigned int count) {
  std::uint32_t size;
  if (vt == VT_R8)
    size = 8;
  else if (vt == VT_I4)
    size = 4;
  else
    return nullptr;
  // 40 + count x size bytes on 32-bit targets (48 + ... on 64-bit ones), which must fit 32 bits.
  const std::uint64_t bytes = header_bytes + sizeof(SAFEARRAY) + std::uint64_t{count} * size;
  if (bytes > 0xFFFFFFFFu) return nullptr;
  auto *block = static_cast<unsigned char *>(allocate_zeroed(static_cast<std::int64_t>(bytes), 1));
  if (block == nullptr) return nullptr;
  auto *psa = reinterpret_cast<SAFEARRAY *>(block + header_bytes);
  if (!remember(psa)) {
    release_block(block);
    return nullptr;
  }
  const std::uint32_t vartype = vt;
  std::memcpy(block + header_bytes - 4, &vartype, 4);
  psa->cDims = 1;
  psa->fFeatures = FADF_HAVEVARTYPE | FADF_CREATEVECTOR;
  psa->cbElements = size;
  psa->cLocks = 0;
  psa->pvData = block + header_bytes + sizeof(SAFEARRAY);
  psa->rgsabound[0].cElements = count;
  psa->rgsabound[0].lLbound = lbound;
  return psa;
}

HRESULT sa_destroy(SAFEARRAY *psa) {
  if (psa == nullptr) return S_OK;
  // Anything else may be a descriptor of the VBA host's (a callback that re-dimensioned the array it
  // was given hands back a new one): reading or freeing memory around it is not ours to do.
  if (!is_live(psa)) return E_INVALIDARG;
  if (psa->cLocks != 0) return DISP_E_ARRAYISLOCKED;
  if (psa->pvData != nullptr) {
    if (psa->fFeatures & FADF_CREATEVECTOR) {
      psa->fFeatures |= FADF_DATADELETED;
    } else {
      release_block(psa->pvData);
      psa->pvData = nullptr;
    }
  }
  forget(psa);
  release_block(reinterpret_cast<unsigned char *>(psa) - header_bytes);
  return S_OK;
}

}  // namespace tv
