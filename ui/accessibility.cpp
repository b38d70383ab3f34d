// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "accessibility.h"

#include "ui/diary_picture.h"
#include "ui/link_label.h"
#include "ui/luck_picture.h"
#include "ui/tfmabout.h"
#include "ui/tfmdiary.h"
#include "ui/tfmfarms.h"
#include "ui/tfmluck.h"
#include "ui/tfmpool.h"
#include "ui/tfmtallowick.h"

#include <QAccessibleWidget>

namespace tallowick::ui {
namespace {

// Tells Qt's accessibility layer which role the program's widgets have.
// InstallAccessibleInterfaces() registers CreateInterface(), which Qt then calls with a class name
// and an object. A link label gets an AccessibleLink, which reads its text and can follow it;
// windows, dialogs and pictures get a plain QAccessibleWidget with the fitting role.
class AccessibleLink : public QAccessibleWidget {
public:
    explicit AccessibleLink(LinkLabel* link)
        : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        // An accessible name set on the label wins; the shown text stands in only when there is
        // none.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return Link()->text();
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        // Press comes first, and the actions inherited from the base class stay available.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            Link()->Follow();
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }

private:
    LinkLabel* Link() const { return static_cast<LinkLabel*>(widget()); }
};

QAccessibleInterface* CreateInterface(const QString& className, QObject* object) {
    // Qt also asks with the names of base classes, so comparing exact names still covers derived
    // widgets.
    if (className == QLatin1String(LinkLabel::staticMetaObject.className())) {
        return new AccessibleLink(static_cast<LinkLabel*>(object));
    }
    if (className == QLatin1String(TFmTallowick::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    if (className == QLatin1String(TFmAbout::staticMetaObject.className()) ||
        className == QLatin1String(TFmLuck::staticMetaObject.className()) ||
        className == QLatin1String(TFmDiary::staticMetaObject.className()) ||
        className == QLatin1String(TFmFarms::staticMetaObject.className()) ||
        className == QLatin1String(TFmPool::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    }
    if (className == QLatin1String(LuckPicture::staticMetaObject.className()) ||
        className == QLatin1String(DiaryPicture::staticMetaObject.className())) {
        // A picture to a screen reader, named by its accessible name.
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces() {
    // A local static is initialised once, so later calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&CreateInterface);
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace tallowick::ui
