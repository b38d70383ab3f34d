// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "program_fixture.h"
#include "ui/link_label.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QUrl>

namespace tallowick::test {

// Opens the authors window as a user does, by a click on the main window's link, and checks its
// place, fixed size, single instance and links. init builds a new Program for each test, so the
// colour of a visited link does not carry over to the next one. recorder_ lasts for the whole run:
// it takes over the links once, in initTestCase, and its list is emptied before each test, so a
// click on a link label ends in recorder_.urls instead of a mail program or browser.
class TFmAboutTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Program> program_;
    UrlRecorder recorder_;

    QLabel& Label(const char* name) const {
        return *program_->FmAbout.findChild<QLabel*>(QString::fromLatin1(name));
    }

    // Halves each size on its own, which matters when one is odd: a screen 1366 wide and a frame
    // 401 wide give 683 - 200 = 483, while halving the difference would give 482.
    static QPoint CentreFor(const QWidget& window) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize outer = window.frameGeometry().size();
        return {screen.width() / 2 - outer.width() / 2, screen.height() / 2 - outer.height() / 2};
    }

    void OpenAuthors() { QTest::mouseClick(&program_->aboutLink(), Qt::LeftButton); }

private slots:
    void initTestCase() { recorder_.HandleLinks(); }

    void init() {
        recorder_.urls.clear();
        program_ = std::make_unique<Program>();
        program_->FmTallowick.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program_->FmTallowick));
    }
    void cleanup() { program_.reset(); }

    void opensInFrontWithoutBeingModal() {
        ui::TFmAbout& about = program_->FmAbout;
        OpenAuthors();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.windowTitle(), QStringLiteral("Авторы"));
        QVERIFY(about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!about.isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // A modal window would block input to the main one; this window stays on top, yet the main
        // window remains usable behind it.
        QVERIFY(program_->FmTallowick.isEnabled());
        QCOMPARE(about.frameGeometry().topLeft(), CentreFor(about));
    }

    void cannotBeResized() {
        const ui::TFmAbout& about = program_->FmAbout;
        // Equal least and greatest sizes leave the user nothing to drag.
        QCOMPARE(about.minimumSize(), QSize(384, 172));
        QCOMPARE(about.maximumSize(), QSize(384, 172));
    }

    void secondClickKeepsOneWindow() {
        OpenAuthors();
        OpenAuthors();
        int authorsWindows = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Adds 1 for each visible window of this type, so a click that made a second one would
            // bring the count to 2.
            authorsWindows += qobject_cast<ui::TFmAbout*>(window) != nullptr && window->isVisible();
        }
        QCOMPARE(authorsWindows, 1);
        QVERIFY(program_->FmAbout.isVisible());
    }

    void closingHidesAndReopeningCentresAgain() {
        ui::TFmAbout& about = program_->FmAbout;
        OpenAuthors();
        const QPoint centre = about.frameGeometry().topLeft();
        // Moves the window off the centre first, so that finding it at `centre` again shows that
        // reopening placed it anew.
        about.move(centre + QPoint(-70, 40));
        QVERIFY(about.close());
        QVERIFY(!about.isVisible());
        QVERIFY(program_->FmTallowick.isVisible());

        OpenAuthors();
        QVERIFY(about.isVisible());
        QCOMPARE(about.frameGeometry().topLeft(), centre);
    }

    void mailLinkHandsOverTheAddressUnescaped() {
        OpenAuthors();
        QLabel& mail = Label("Label5");
        QVERIFY(mail.font().underline());
        QCOMPARE(mail.cursor().shape(), Qt::PointingHandCursor);
        // The colour must not be maroon before the click, or the last check would pass without the
        // click having done anything.
        QVERIFY(mail.palette().color(QPalette::WindowText) != QColor(128, 0, 0));

        QTest::mouseClick(&mail, Qt::LeftButton);
        QCOMPARE(recorder_.urls.size(), 1);
        // The label's text is the address itself, so the expected link is put together from it,
        // with the subject behind.
        QCOMPARE(recorder_.urls.first().toString(),
                 QStringLiteral("mailto:") + mail.text() + QStringLiteral("?subject=Ossitane"));
        QCOMPARE(mail.palette().color(QPalette::WindowText), QColor(128, 0, 0));
    }

    void siteLinkHandsOverItsText() {
        OpenAuthors();
        QLabel& site = Label("Label6");
        // With its scheme included, the label's text is a complete URL, which must come out of
        // toString() unchanged.
        QVERIFY(site.text().startsWith(QStringLiteral("http://")));
        QTest::mouseClick(&site, Qt::LeftButton);
        QCOMPARE(recorder_.urls.size(), 1);
        QCOMPARE(recorder_.urls.first().toString(), site.text());
        QCOMPARE(site.palette().color(QPalette::WindowText), QColor(128, 0, 0));
    }

    void visitedLinksStayMaroonAfterReopening() {
        OpenAuthors();
        QTest::mouseClick(&Label("Label6"), Qt::LeftButton);
        // Closing hides the window and keeps its labels, so the colour set by the click has to be
        // there when it opens again.
        program_->FmAbout.close();
        OpenAuthors();
        QCOMPARE(Label("Label6").palette().color(QPalette::WindowText), QColor(128, 0, 0));
    }

    void showsTheFixedTexts() {
        // The labels exist as soon as the Program does, so their texts can be read without opening
        // the window.
        QCOMPARE(Label("Label2").text(), QStringLiteral("Обратная связь:"));
        QVERIFY(Label("Label7").text().startsWith(QStringLiteral("ICQ ")));
        QVERIFY(!Label("Label3").text().isEmpty());
        QVERIFY(Label("Label3").font().bold());
    }
};

} // namespace tallowick::test

QTEST_MAIN(tallowick::test::TFmAboutTest)
#include "tfmabout_test.moc"
