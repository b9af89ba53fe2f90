#pragma once

// The declarative view layer: everything that a view's code needs. Main thread only.
//
// A view of your own is a plain struct with a `body`; it converts to `View` wherever one is wanted:
//
//     struct Disclosure {
//         QString title;
//         View content;
//
//         View body(const Environment& env) const {
//             const Binding<bool> isOpen = env.state(false);
//             return VStack({.alignment = Alignment::leading, .spacing = 4},
//                           {Button([isOpen] { isOpen.set(!*isOpen); }, Text(title)),
//                            *isOpen ? content : EmptyView()})
//                 .padding(Edge::horizontal, 12);
//         }
//     };
//
//     View(Disclosure{.title = "More", .content = Text("…")}).background(Qt::white)
//
// A body runs again when a state or a `Published` value that it read has changed. The struct is replaced at each
// rebuild of its parent, so callbacks capture copies (bindings, shared pointers, `*this`), never `this`.
//
// Not included here: HostingView.h (the widget that shows a view), ViewNode.h (elements of your own),
// WidgetView.h (any QWidget as a view), Sheet.h, and Painting.h (symbols, shadows and corners for plain widgets).

#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Environment.h"
#include "ui/Fonts.h"
#include "ui/Images.h"
#include "ui/Navigation.h"
#include "ui/ScrollView.h"
#include "ui/Shapes.h"
#include "ui/Stacks.h"
#include "ui/Text.h"
#include "ui/TextEditors.h"
#include "ui/View.h"
