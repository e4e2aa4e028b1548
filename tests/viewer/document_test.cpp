// The document records: initial values, what ClearDocument releases and keeps, and
// DestroyDocument releasing a laid-out message of several parts (the sanitizer build
// reports anything left behind).
#include <gtest/gtest.h>

#include <vector>

#include "viewer/layout.h"
#include "viewer/load_message.h"
#include "viewer_fixture.h"

namespace {

// A multipart message with text before the first boundary, a plain section with a header of its
// own, a base64 section and the closing boundary. Loaded and laid out it gives four part records,
// the number the tests below count on.
const char kThreeParts[] =
    "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\nintro\r\n--b\r\nX: 1\r\n\r\none\r\ntwo\r\n--b\r\n"
    "Content-Transfer-Encoding: base64\r\n\r\nQUJD\r\n--b--\r\n";

// Gives the tests documents they own themselves: what Loaded returns must be passed to
// DestroyDocument by the test, or its parts and lines are left behind.
class DocumentTest : public xrtest::ViewerTest {
 protected:
  // A document of its own, loaded and laid out on a pane's window.
  ViewerDocument* Loaded(HWND pane, std::string_view message) {
    // The order matters: the message has to be loaded before there is anything to lay out, and the
    // layout needs the pane's window.
    ViewerDocument* document = NewDocument();
    LoadMessage(document, MessageFile(message).c_str());
    LayoutDocument(document, pane);
    return document;
  }
};

TEST_F(DocumentTest, ANewDocumentIsEmptyWithTheStockFont) {
  ViewerDocument* document = NewDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->font, GetStockObject(ANSI_VAR_FONT));
  EXPECT_EQ(document->lineHeight, 10);
  EXPECT_EQ(document->parts, nullptr);
  EXPECT_EQ(document->text, nullptr);
  EXPECT_EQ(document->textSize, 0u);
  EXPECT_TRUE(document->boundary.empty());
  EXPECT_EQ(document->visibleLines, 0);
  EXPECT_EQ(document->pageLines, 0);
  EXPECT_EQ(document->busy, 0);
  EXPECT_EQ(document->flags, 0u);
  EXPECT_EQ(document->lineIndexCount, 0u);
  DestroyDocument(document);
  // DestroyDocument takes the pointer by reference and sets it to null, so the caller keeps no
  // pointer to the released record.
  EXPECT_EQ(document, nullptr);
}

TEST_F(DocumentTest, NewRecordsHaveTheirInitialValues) {
  MessagePart* part = NewMessagePart();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->visible, 1);
  EXPECT_EQ(part->next, nullptr);
  EXPECT_EQ(part->lines, nullptr);
  // Joined with "or", the three values give 0 only if each of them is 0.
  EXPECT_EQ(part->start | part->end | part->base64, 0u);
  FreeMessageParts(part);
  EXPECT_EQ(part, nullptr);
  // A record taken again after the store was emptied is as new as the first time.
  DisplayLineStore store{};
  // The first round takes a record from a fresh store, then fills it with other values. The second
  // takes one after the store was emptied, so any field NewDisplayLine did not reset would still
  // show the old value.
  for (int round = 0; round < 2; ++round) {
    // In the first round the store has no blocks yet, so emptying must also work on a store that
    // was only zeroed.
    EmptyDisplayLines(store);
    DisplayLine* line = NewDisplayLine(store);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->next, nullptr);
    EXPECT_EQ(line->start, 0u);
    EXPECT_EQ(line->length, 0);
    EXPECT_EQ(line->kind, BodyLine);
    EXPECT_EQ(line->visible, 0);
    *line = DisplayLine{line, 7, 3, PartHeaderLine, 1};
  }
  ReleaseDisplayLines(store);
  EXPECT_EQ(store.first, nullptr);
}

TEST_F(DocumentTest, ClearingReleasesTheMessageAndKeepsTheSwitchesAndFont) {
  HWND pane = Pane(300, 100);
  ViewerDocument* document = Loaded(pane, kThreeParts);
  HFONT font = MonoFont();
  document->font = font;
  // Adds a second bit to UseColour, so that clearing which kept only the colour switch would be
  // noticed.
  document->flags = UseColour | 0x100;
  document->busy = 1;
  // The layout has computed these values for this pane, so they are noted now and compared after
  // clearing instead of being fixed numbers.
  LONG visible = document->visibleLines, page = document->pageLines, height = document->lineHeight;
  // With 0 visible lines the later comparison could not tell a kept value from one that was reset.
  ASSERT_GT(visible, 0);
  ClearDocument(document);
  EXPECT_EQ(document->text, nullptr);
  EXPECT_EQ(document->textSize, 0u);
  EXPECT_EQ(document->parts, nullptr);
  EXPECT_TRUE(document->boundary.empty());
  EXPECT_EQ(document->lineIndex, nullptr);
  EXPECT_EQ(document->lineIndexCount, 0u);
  EXPECT_EQ(document->lineStore.first, nullptr) << "the display lines go with the message";
  EXPECT_EQ(document->visibleLines, visible);
  EXPECT_EQ(document->pageLines, page);
  EXPECT_EQ(document->lineHeight, height);
  EXPECT_EQ(document->font, font);
  EXPECT_EQ(document->flags, DWORD{UseColour | 0x100});
  // The busy mark set above survives too: clearing drops the message but does not end whatever the
  // mark stands for.
  EXPECT_EQ(document->busy, 1);
  DestroyDocument(document);
}

TEST_F(DocumentTest, ClearingAnEmptyDocumentLeavesItUsable) {
  HWND pane = Pane(300, 100);
  ViewerDocument* document = NewDocument();
  // Cleared twice, first as a new document and then as one just cleared; neither has parts or text
  // to release.
  ClearDocument(document);
  ClearDocument(document);
  EXPECT_EQ(document->parts, nullptr);
  EXPECT_EQ(document->lineHeight, 10);
  // The same record must still take a message, and yield the same four parts as a document that
  // was never cleared.
  LoadMessage(document, MessageFile(kThreeParts).c_str());
  LayoutDocument(document, pane);
  EXPECT_EQ(xrtest::Parts(document).size(), 4u);
  DestroyDocument(document);
}

TEST_F(DocumentTest, DestroyingReleasesEveryPartAndLine) {
  HWND pane = Pane(300, 100);
  ViewerDocument* document = Loaded(pane, kThreeParts);
  ASSERT_EQ(xrtest::Parts(document).size(), 4u);
  // Makes sure that each part really has display lines; without them the test would not exercise
  // their release.
  for (MessagePart* part = document->parts; part; part = part->next) ASSERT_NE(part->lines, nullptr);
  DestroyDocument(document);
  EXPECT_EQ(document, nullptr);
  // The pointer is null after the first call, so a second call on the same variable is allowed.
  DestroyDocument(document);  // no document: nothing happens
}

// The store hands out distinct records across its blocks, takes them again in the same
// order after it was emptied, and releases them all (the sanitizer build reports a leak).
TEST_F(DocumentTest, AMillionLinesComeFromTheStoreAndGoBackWithIt) {
  const DWORD count = 1000000;
  DisplayLineStore store{};
  std::vector<DisplayLine*> taken;
  for (DWORD i = 0; i < count; ++i) {
    DisplayLine* line = NewDisplayLine(store);
    ASSERT_NE(line, nullptr);
    // Marks each record with its own number. The numbers are read back only after all records were
    // taken, so two records sharing memory would show as a wrong value in the earlier one.
    line->start = i;
    taken.push_back(line);
  }
  for (DWORD i = 0; i < count; ++i) ASSERT_EQ(taken[i]->start, i) << "records overlap";
  EmptyDisplayLines(store);
  // Emptying keeps the blocks and starts again at the first record, so the pointers must come back
  // identical and in the same order. Only ReleaseDisplayLines gives the memory back.
  for (DWORD i = 0; i < count; ++i) ASSERT_EQ(NewDisplayLine(store), taken[i]) << "record " << i;
  ReleaseDisplayLines(store);
  EXPECT_EQ(store.first, nullptr);
}

// Freeing a chain with one nested call for each part would need a million stack frames and
// overflow the stack, so FreeMessageParts has to walk the chain in a loop.
TEST_F(DocumentTest, LongChainsOfPartsAreReleasedWithoutRecursion) {
  MessagePart* head = nullptr;
  for (int i = 0; i < 1000000; ++i) {
    MessagePart* part = NewMessagePart();
    // Each new part goes in front of the chain, which builds it without searching for its end. The
    // last part made becomes the head, and the first one ends the chain with a null next.
    part->next = head;
    head = part;
  }
  FreeMessageParts(head);
  EXPECT_EQ(head, nullptr);
}

}  // namespace
