/*
 * Sends the client audit trail to a real print queue that writes PDF files, then checks the
 * printed text. The queue and its output folder are set up once for the whole suite and shared as
 * static pointers. Each test is skipped when the queue reports a skip reason, and fails at once if
 * the queue reports an error. The PDF is turned into text with pdftotext, and every audit line
 * must then appear in it in order.
 */
#include <QComboBox>

#include "platform/Cp1252.h"
#include "tests/client/ClientAuditPrintFixture.h"
#include "tests/support/PdfPrintQueue.h"

namespace cw::testing {
namespace {

constexpr char kQueue[] = "CasewrightClientPDF";

// The audit trail on a real printer: a queue of the machine's print service
// that writes what it prints into PDF files.
class ClientAuditOnPrinterTest : public ClientAuditPrintFixture {
 protected:
  // One queue for the whole suite, so each test does not have to register and remove it again.
  // TearDownTestSuite deletes the queue before the folder it writes into.
  static void SetUpTestSuite() {
    out_folder_ = new TempFolder;
    queue_ = new PdfPrintQueue(CASEWRIGHT_CUPS_PDF_QUEUE, kQueue, out_folder_->path());
  }
  static void TearDownTestSuite() {
    delete queue_;
    delete out_folder_;
  }
  void SetUp() override {
    // Skipping before the fixture's SetUp means no office is started on machines without a usable
    // PDF queue.
    if (!queue_->skip_reason().empty()) GTEST_SKIP() << queue_->skip_reason();
    ASSERT_EQ("", queue_->error());
    ClientAuditPrintFixture::SetUp();
  }

  static TempFolder* out_folder_;
  static PdfPrintQueue* queue_;
};

TempFolder* ClientAuditOnPrinterTest::out_folder_ = nullptr;
PdfPrintQueue* ClientAuditOnPrinterTest::queue_ = nullptr;

TEST_F(ClientAuditOnPrinterTest, TheTrailIsPrintedOnThePrinterChosen) {
  Exit([](TPrntDefF& choices) {
    ClickItem(choices, "PrinterFileScreenRG", kPrinterItem);
    auto* printers = choices.findChild<QComboBox*>("AvailPrintersCB");
    printers->setFocus();
    QTest::keyClick(printers, Qt::Key_Home);
    // Steps down from the first entry until the queue is selected. The loop is bounded by the item
    // count, so a missing queue ends it and the assertion below fails.
    for (int i = 0; i < printers->count() && printers->currentText() != kQueue; ++i)
      QTest::keyClick(printers, Qt::Key_Down);
    ASSERT_EQ(kQueue, printers->currentText());
    QTest::mouseClick(choices.findChild<QPushButton*>("OKBB"), Qt::LeftButton);
  });
  // Printing is asynchronous; the file is complete only once the job has left the queue.
  ASSERT_TRUE(queue_->WaitUntilEmpty()) << "the job never left the queue";
  const QStringList files = queue_->PdfFiles();
  ASSERT_EQ(1, files.size()) << files.join(", ").toStdString();
  // "-layout" keeps the columns and "-" sends the text to standard output, which comes back in
  // `output`.
  const CommandResult text = RunCommand("pdftotext", {"-layout", files[0], "-"});
  ASSERT_EQ(0, text.exit_code) << text.output.toStdString();
  // simplified() collapses the layout's runs of spaces and line breaks into single spaces. The
  // expected lines are collapsed the same way so that they can be compared.
  const QString all = text.output.simplified();
  EXPECT_TRUE(all.contains("CASEWRIGHT CLIENT AUDIT TRAIL page 1")) << all.toStdString();
  qsizetype from = 0;
  for (const std::string& line : values_.client_audit_list) {
    // The audit lines are held in CP1252, while pdftotext writes UTF-8.
    const QString expected = QString::fromStdString(Cp1252ToUtf8(line)).simplified();
    // Blank separator lines are skipped, since an empty string would match at any position.
    if (expected.isEmpty()) continue;
    const qsizetype at = all.indexOf(expected, from);
    ASSERT_NE(-1, at) << "missing or out of order: " << line;
    // The next search starts after this match, so lines must appear in the order of the list.
    from = at + expected.size();
  }
}

}  // namespace
}  // namespace cw::testing
