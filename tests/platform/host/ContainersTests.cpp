/*
 * Checks how plain Qt layouts and windows are seen as stacks and view controllers. One test asks
 * for the stack slots of labels in nested layouts; the other walks from a button up to its window,
 * then follows a dialog from opening to deletion.
 */
#include "harness/Harness.h"
#include "harness/HostApp.h"
#include "platform/host/Containers.h"
#include "platform/host/ViewController.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>

namespace kestrelon::test {
namespace {

using testing::ElementsAre;

TEST(Stacks, AreFoundInsideOtherLayouts) {
    QWidget page;
    auto* grid = new QGridLayout(&page);
    auto* row = new QHBoxLayout;
    auto *inRow = new QLabel, *inGrid = new QLabel, *loose = new QLabel(&page);
    grid->addLayout(row, 0, 0);
    grid->addWidget(inGrid, 1, 0);
    row->addStretch();
    row->addWidget(inRow);

    ASSERT_TRUE(stackSlot(inRow));
    EXPECT_EQ(stackSlot(inRow)->stack, row);
    // The stretch is an item of the row too, so the label after it has index 1, not 0.
    EXPECT_EQ(stackSlot(inRow)->index, 1);
    EXPECT_FALSE(stackSlot(inGrid));
    EXPECT_FALSE(stackSlot(loose));
    // Labels of the nested row are listed as well, but not the loose child, which is in no layout.
    EXPECT_THAT(arrangedSubviews(grid), ElementsAre(inRow, inGrid));
}

TEST(DerivedControllers, MirrorWindowsPagesAndDialogs) {
    HostApp host;
    QWidgetList chain;
    for (auto* controller = owningViewController(host.secondButton); controller;
         controller = controller->parentController())
        chain << controller->view();
    EXPECT_THAT(chain, ElementsAre(host.secondPage, host.pages, host.settingsPage, host.tabs, &host));

    ViewController* root = viewControllerOf(&host);
    EXPECT_THAT(root->bars(), ElementsAre(host.menuBar(), host.toolBar));
    EXPECT_THAT(root->shownChild()->childControllers(),
                testing::UnorderedElementsAre(viewControllerOf(host.homePage), viewControllerOf(host.settingsPage)));

    QDialog* dialog = host.openDialog();
    // A QPointer, because the controller is expected to die with its dialog and a plain pointer
    // would dangle in the last checks.
    const QPointer presented = root->presentedViewController();
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->typeName(), "QDialog");
    EXPECT_EQ(presented->presentingViewController(), root);
    EXPECT_EQ(presented->presentationStyle(), ViewController::PresentationStyle::sheet);
    // The style follows the geometry: a dialog that covers its window exactly counts as full
    // screen.
    dialog->setGeometry(host.geometry());
    EXPECT_EQ(presented->presentationStyle(), ViewController::PresentationStyle::fullScreen);
    delete dialog;
    EXPECT_FALSE(presented);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

} // namespace
} // namespace kestrelon::test
