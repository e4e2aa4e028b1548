// StoreMessage: the copy is made with CREATE_NEW, so a name that is taken is found by
// the creation itself and never overwritten.
#include "mailstore/store_message.h"

#include "mailstore/durable_copy.h"
#include "mailstore/message_item.h"
#include "mailstore/path_text.h"
#include "mailstore/seq.h"

namespace {

// The copy under the first free number from `number` on; the number used comes back
// through `number`. Every number is tried at most once.
DurableCopyOutcome CopyUnderFreeNumber(LPCSTR source, LPCSTR targetFolder, LONG& number) {
  for (LONG tries = 0; tries < LargestSeq; ++tries, number = FollowingSeq(number)) {
    CHAR target[MessagePathSize];
    if (!SetPathText(target, sizeof target, targetFolder) ||
        !AppendPathText(target, sizeof target, MessageFileName(number).view()))
      return DurableCopyFailed;
    DurableCopyOutcome outcome = CopyFileDurably(source, target, CREATE_NEW);
    if (outcome != DurableCopyTargetTaken) return outcome;
  }
  return DurableCopyFailed;
}

}  // namespace

StoreOutcome StoreMessage(LPCSTR source, LPCSTR targetFolder, BOOL move) {
  CHAR seqPath[MessagePathSize];
  if (!SetPathText(seqPath, sizeof seqPath, targetFolder) || !AppendPathText(seqPath, sizeof seqPath, "SEQ"))
    return StoreFailed;
  LONG number = ReadSeq(seqPath);
  if (CopyUnderFreeNumber(source, targetFolder, number) != DurableCopyDone) return StoreFailed;
  WriteSeq(seqPath, FollowingSeq(number));
  if (move && DeleteFileA(source)) return StoreMoved;
  return StoreCopied;
}
