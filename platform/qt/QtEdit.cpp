#include "QtEdit.h"

#include "QtBackend.h"
#include "TEdit.h"

#include <QValidator>

#include <limits>

namespace {

// QLineEdit passes every change through its validator, which may rewrite the
// text; this one takes out CR and LF and keeps the cursor where it was.
class LineBreakFilter : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override
    {
        const auto isLineBreak = [](QChar c) {
            return c == u'\r' || c == u'\n';
        };
        const int before = position;
        for (int i = input.size() - 1; i >= 0; --i) {
            if (isLineBreak(input.at(i))) {
                input.remove(i, 1);
                if (i < before)
                    --position;
            }
        }
        return Acceptable;
    }
};

} // namespace

std::unique_ptr<EditDriver> newEditDriver(TEdit &edit)
{
    return std::make_unique<QtEdit>(edit);
}

QtEdit::QtEdit(const TEdit &edit) : QtControl(edit)
{
    setValidator(new LineBreakFilter(this));
    // QLineEdit cuts at 32767 characters by default; the field keeps whatever
    // the user pasted, however long.
    setMaxLength(std::numeric_limits<int>::max());
}

std::string QtEdit::text() const
{
    return QLineEdit::text().toStdString();
}

void QtEdit::setText(const std::string &text)
{
    QLineEdit::setText(QString::fromStdString(text));
}
