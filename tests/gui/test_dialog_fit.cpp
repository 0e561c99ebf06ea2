// Every dialog template, built in each language library at the normal and at a 1.5 times
// larger font (144 dpi without a scale factor): no label or button is narrower than its text,
// no wrapped label shorter than its lines.

#include "ui/language_library.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

namespace {
const QString kFolder = QFileInfo(QStringLiteral(CARTELA_LANGUAGE_LIBRARY)).absolutePath();

// The visible text of a control, without its accelerator mark, for the failure message.
QString shown(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    return {};
}

// Why the control cuts its text, or nothing.
QString cut(const QWidget* control) {
    if (!control->isVisible() || shown(control).isEmpty())
        return {};
    const auto* label = qobject_cast<const QLabel*>(control);
    if (label && label->wordWrap()) {
        if (control->height() < label->heightForWidth(control->width()))
            return QStringLiteral("%1 px high, its lines need %2").arg(control->height()).arg(label->heightForWidth(control->width()));
        return {};
    }
    if (control->width() < control->sizeHint().width())
        return QStringLiteral("%1 px wide, its text needs %2").arg(control->width()).arg(control->sizeHint().width());
    return {};
}
} // namespace

class TestDialogFit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        QApplication::setFont(m_font);
        language::Load(QDir(kFolder).filePath(QStringLiteral("cartela.eng")));
    }

    void noTextIsCut_data() {
        m_font = QApplication::font();
        QTest::addColumn<QString>("library");
        QTest::addColumn<qreal>("fontScale");
        QTest::addColumn<int>("templateId");
        for (const QString& library : QDir(kFolder).entryList({QStringLiteral("cartela.*")}, QDir::Files)) {
            QVERIFY(language::Load(QDir(kFolder).filePath(library)));
            const QStringList templates =
                QDir(language::ContentPath(QStringLiteral("templates"))).entryList({QStringLiteral("*.ui")}, QDir::Files);
            QVERIFY(templates.size() > 5);
            for (const QString& name : templates) {
                const int id = QFileInfo(name).baseName().toInt();
                if (id == 101)
                    continue;  // the table form: no layout, the view places it by cells
                for (const qreal scale : {1.0, 1.5})
                    QTest::addRow("%s %d at %.1f", qPrintable(library), id, scale) << library << scale << id;
            }
        }
    }

    void noTextIsCut() {
        QFETCH(QString, library);
        QFETCH(qreal, fontScale);
        QFETCH(int, templateId);
        QVERIFY(language::Load(QDir(kFolder).filePath(library)));
        QFont font = m_font;
        font.setPointSizeF(font.pointSizeF() * fontScale);
        QApplication::setFont(font);
        QDialog dialog;
        QVERIFY(language::LoadTemplateInto(templateId, &dialog));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        int checked = 0;
        for (const QWidget* control : dialog.findChildren<QWidget*>()) {
            if (!qobject_cast<const QLabel*>(control) && !qobject_cast<const QAbstractButton*>(control))
                continue;
            ++checked;
            const QString why = cut(control);
            QVERIFY2(why.isEmpty(), qPrintable(control->objectName() + QStringLiteral(" \"") + shown(control) +
                                                QStringLiteral("\": ") + why));
        }
        QVERIFY(checked >= 2);  // every dialog has at least its buttons
    }

private:
    QFont m_font;
};

QTEST_MAIN(TestDialogFit)
#include "test_dialog_fit.moc"
