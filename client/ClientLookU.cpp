#include "client/ClientLookU.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace cw {
namespace {

// Client codes are typed in capitals; the box turns what is typed into them.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace

TClientLookF::TClientLookF(QWidget* parent) : QFrame(parent) {
  setObjectName("TClientLookF1");
  client_code_ = new QLineEdit(this);
  client_code_->setObjectName("ClientCode");
  client_code_->setMaxLength(7);
  client_code_->setValidator(new UpperCaseValidator(client_code_));
  first_name_ = new QLineEdit(this);
  first_name_->setObjectName("FirstName");
  client_name_ = new QLineEdit(this);
  client_name_->setObjectName("ClientName");
  code_label_ = new QLabel("Client\nCode", this);
  name_label_ = new QLabel("Client\nName", this);
  first_name_label_ = new QLabel("First Name", this);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(code_label_);
  layout->addWidget(client_code_, 1);
  layout->addWidget(first_name_label_);
  layout->addWidget(first_name_, 3);
  layout->addWidget(name_label_);
  layout->addWidget(client_name_, 4);
  LeaveEditMode();
}

void TClientLookF::EnterEditMode() {
  edit_mode_ = true;
  name_label_->setText("Last Name");
  first_name_label_->show();
  first_name_->show();
  client_name_->setMaxLength(40);
}

void TClientLookF::LeaveEditMode() {
  edit_mode_ = false;
  client_name_->clear();
  client_name_->setMaxLength(32767);
  first_name_->hide();
  first_name_label_->hide();
  name_label_->setText("Client\nName");
}

}  // namespace cw
