/*
 * Builds the bug report form from a table of three fields and turns the typed text into a mail
 * draft. The state lives in one shared BugReportForm, which env.stateObject() hands to body(); the
 * editors write to it through bindings, and the buttons and the alert work on the same object.
 * Send starts the mail client and answers with an alert. The close and back buttons go through
 * requestLeaving(), which asks first when there is text, and the sheet's delegate is told of the
 * same condition for swipes.
 */
#include "debug/support/DebugBugReportView.h"

#include "debug/shared/DebugCard.h"
#include "debug/shared/DebugSheetBars.h"
#include "debug/shared/DebugSheetPresentationDelegate.h"
#include "debug/support/BugReport.h"
#include "platform/Localization.h"
#include "ui/Ui.h"

namespace kestrelon {

namespace {

// One card of the form. The member pointer says which text of BugReport the card edits, so a
// single editor function serves all the entries of the table.
struct Field {
    QString BugReport::*text;
    const char* title;
    const char* subtitle;
    const char* placeholder;
};

constexpr Field fields[]{
    {&BugReport::stepsToReproduce, "Steps to Reproduce", "List the actions you took.",
     "1. Open the app\n2. Tap on...\n3. Notice the issue"},
    {&BugReport::expectedResults, "Expected Results", "What should have happened?", "What should have happened?"},
    {&BugReport::actualResults, "Actual Results", "What happened instead?",
     "What happened instead? Include any errors you saw."}};

// The typed text is not cleared after a send, so Keep Editing returns to the same notes. Close
// runs the given action without asking again about unsaved text.
Dialog mailFinishedAlert(const Callback& close) {
    return {localized("Mail Has Your Draft"),
            localized("We opened Mail with your bug report. You can close this form or edit your notes here for "
                      "re-submission."),
            {{localized("Close"), ButtonRole::destructive, close}, {localized("Keep Editing"), ButtonRole::cancel}}};
}

Dialog mailUnavailableAlert() {
    return {localized("Mail Not Available"),
            localized("Add an email account in the Mail app to send bug reports from this device."),
            {{localized("OK"), ButtonRole::cancel}}};
}

Dialog closeConfirmation(const Callback& close) {
    return {localized("Close bug report?"),
            localized("You'll lose your changes if you close this."),
            {{localized("Close"), ButtonRole::destructive, close}, {localized("Cancel"), ButtonRole::cancel}}};
}

// What has been typed, and what the form is waiting for: the mail client, or an answer to an alert.
struct BugReportForm {
    Published<BugReport> report;
    // True from the start of a send until the mail client answers. Send is disabled meanwhile, so
    // that no second draft is begun.
    Published<bool> isOpeningMail;
    // Empty while no alert is shown. The results of a send and the question before leaving share
    // this one slot, so a later one replaces an earlier one.
    Published<std::optional<Dialog>> alert;
    // The completion given to composeMail() holds a bare `this`, so the subscription has to stay
    // with the form and must not move to an owner that lives longer.
    Subscription mailComposer;

    void send(const DebugSupportContext& context, const Callback& close) {
        if (!canSendMail())
            return alert.set(mailUnavailableAlert());
        // Set before composeMail() is called: if the completion came at once, setting the flag
        // afterwards would leave Send disabled for good.
        isOpeningMail.set(true);
        mailComposer = composeMail(bugReportMail(report.peek(), context), [this, close](bool didOpen) {
            isOpeningMail.set(false);
            // A client that did not open gives the same alert as a device that cannot send mail at
            // all.
            alert.set(didOpen ? mailFinishedAlert(close) : mailUnavailableAlert());
        });
    }

    // Runs `leave` at once when the fields are empty or hold white space alone; otherwise the
    // alert keeps it and runs it if the user confirms. The caller chooses what leaving means,
    // which lets the close and back buttons share this.
    void requestLeaving(const Callback& leave) {
        if (report.peek().hasAnyContent())
            alert.set(closeConfirmation(leave));
        else
            leave();
    }
};

using Form = std::shared_ptr<BugReportForm>;

View DebugStyledTextEditor(const Field& field, const Form& form) {
    // Both lambdas hold a share of the form, so the binding stays valid after this function has
    // returned.
    const Binding<QString> text{[form, member = field.text] { return form->report.get().*member; },
                                [form, member = field.text](QString typed) {
                                    // The report is published as a whole, so one text is changed
                                    // in a copy and the copy is set. Typing in the second card
                                    // thus leaves the first and third texts as they were.
                                    BugReport report = form->report.peek();
                                    report.*member = std::move(typed);
                                    form->report.set(std::move(report));
                                }};
    // The margins lie inside the editor, so that a click anywhere on the grey area starts typing.
    return TextEditor(
               {.text = text, .prompt = field.placeholder, .promptColor = Palette::debugStatusPending, .padding = 14})
        .accessibilityLabel(field.title)
        .font(TextStyle::subheadline)
        .tint(Palette::debugBlue)
        .frame({.minHeight = 124})
        .background(Palette::debugLightGrey)
        .with(debugCardStyle, Palette::debugPaleGrey);
}

View DebugTextEditorCard(const Field& field, const Form& form) {
    // The star marks a required field: Send stays disabled until all three texts are filled.
    const View title =
        HStack({.spacing = 4}, {Text(field.title), LocalizedText("*").foregroundColor(Palette::systemRed)});
    return VStack({.alignment = Alignment::leading, .spacing = 12},
                  {title.font(TextStyle::subheadline, QFont::DemiBold),
                   Text(field.subtitle).font(TextStyle::footnote).foregroundColor(Palette::debugSlate),
                   DebugStyledTextEditor(field, form)})
        .foregroundColor(Palette::debugInk)
        .padding()
        .background(Palette::debugWhite)
        .with(debugCardStyle, Palette::debugPaleGrey);
}

View footnote() {
    // Screen readers get a fuller list of what the attachment holds than the visible line gives.
    return LocalizedText("Tap Send to open Mail with a text attachment for this bug report, including logs and device "
                         "details.")
        .accessibilityLabel(localized("Bug report email includes a text attachment with guide context, SDK and device "
                                      "details, and debug logs."))
        .font(TextStyle::footnote)
        .foregroundColor(Palette::debugSlate)
        .with(fullWidthLeading)
        .padding(Edge::horizontal);
}

View formStack(const Form& form) {
    const View cards = ForEach(fields, [&](const Field& field) { return DebugTextEditorCard(field, form); });
    return VStack({.alignment = Alignment::leading, .spacing = 16}, {cards, footnote()})
        .padding()
        .padding(Edge::bottom, 20);
}

// Takes the form by reference because it is read while the button is built and not later; the tap
// goes through `send`, which holds its own share of the form.
View sendButton(const BugReportForm& form, const Callback& send, DisplayType displayType) {
    // With two texts filled and the third blank the button is grey and disabled. With all three
    // filled it is blue, except while the mail client is opening.
    const bool canSend = form.report.get().allFieldsFilled() && !form.isOpeningMail.get();
    return Button(send, LocalizedText("Send"))
        .font(TextStyle::subheadline, QFont::DemiBold)
        .foregroundColor(canSend ? Palette::debugBlue : Palette::debugStatusPending)
        .disabled(!canSend)
        .padding(Edge::trailing, displayType == DisplayType::phoneLandscape ? 8 : 0);
}

View showingAlert(const View& page, const Form& form) {
    // The setter ignores its argument: whatever is written to the binding clears the alert, so it
    // serves for dismissal and cannot show one.
    const Binding<bool> isPresented{[form] { return form->alert.get().has_value(); },
                                    [form](bool) { form->alert.set(std::nullopt); }};
    // The empty Dialog is a mere filler for when there is no alert, as isPresented is false then.
    return page.alert(isPresented, form->alert.get().value_or(Dialog()));
}

// Has the sheet ask too before it is swiped away with text in the form.
View guardingSheet(const View& page, bool hasAnyContent, const Environment& env) {
    // The environment may hold no delegate; the form then works without the guard against swiping.
    const auto setUnsavedText = [delegate = env.get<DebugSheetPresentationDelegateKey>()](bool hasText) {
        if (delegate)
            delegate->hasUnsavedText = hasText;
    };
    // The flag belongs to the sheet and outlasts this page, so it is lowered when the page goes.
    // Otherwise the sheet would still ask about text that is no longer there.
    return page.onChange(hasAnyContent, setUnsavedText).onDisappear(std::bind_front(setUnsavedText, false));
}

} // namespace

View DebugBugReportView::body(const Environment& env) const {
    const Form form = env.stateObject([] { return std::make_shared<BugReportForm>(); });
    const DisplayType displayType = currentDisplayType(env.traits());
    // bind_front() stores copies of the shared pointer, the context and the close action, so the
    // callback owns what it needs once body() has returned.
    const Callback send = std::bind_front(&BugReportForm::send, form, debugContext, onCloseOverlay);
    // Close and back ask the same question and differ in what follows: the first closes the whole
    // sheet, the second dismisses this page.
    const DebugSheetNavigationBar bar{.title = "Report a Bug",
                                      .displayType = displayType,
                                      .onCloseOverlay =
                                          std::bind_front(&BugReportForm::requestLeaving, form, onCloseOverlay),
                                      .onBack = std::bind_front(&BugReportForm::requestLeaving, form, env.dismiss()),
                                      .trailing = sendButton(*form, send, displayType)};
    return DebugSheetPage(bar, {ScrollView(formStack(form))})
        .with(showingAlert, form)
        .with(guardingSheet, form->report.get().hasAnyContent(), env);
}

} // namespace kestrelon
