/*
 * Parses Markdown with cmark-gfm and copies the result into a tree of plain values. The conversion
 * goes down recursively, mapping node types by name and reading the attributes of an element once
 * its children are in place. Anything it does not recognise, or finds too deep, is flattened by an
 * iterator into text. The result holds no pointers into the parser's memory.
 */
#include "views/blocks/MarkdownTree.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <map>

namespace kestrelon {
namespace {

using Kind = MarkdownElement::Kind;

// The document has depth 0. A list at 24 is kept and so are its items at 25, because a list must
// hold items, but what those items contain, at 26, becomes text.
constexpr int maxDepth = 24;

// By name, because the extensions number their node types at run time.
Kind kindOf(cmark_node* node) {
    // Names that are not listed, such as those of raw HTML and line breaks, fall back to text.
    static const std::map<std::string_view, Kind> kinds = {
        {"document", Kind::document},
        {"paragraph", Kind::paragraph},
        {"heading", Kind::heading},
        {"block_quote", Kind::quote},
        {"list", Kind::list},
        {"item", Kind::item},
        {"tasklist", Kind::item},
        {"code_block", Kind::codeBlock},
        {"thematic_break", Kind::rule},
        {"table", Kind::table},
        {"table_header", Kind::row},
        {"table_row", Kind::row},
        {"table_cell", Kind::cell},
        {"code", Kind::code},
        {"emph", Kind::emphasis},
        {"strong", Kind::strong},
        {"strikethrough", Kind::strikethrough},
        {"link", Kind::link},
        {"image", Kind::image},
    };
    const auto found = kinds.find(cmark_node_get_type_string(node));
    return found == kinds.end() ? Kind::text : found->second;
}

bool isBlock(cmark_node* node) {
    return (cmark_node_get_type(node) & CMARK_NODE_TYPE_MASK) == CMARK_NODE_TYPE_BLOCK;
}

QString literalOf(cmark_node* node) {
    const cmark_node_type type = cmark_node_get_type(node);
    // Both kinds of break become a line separator, which starts a new line without ending the
    // paragraph.
    if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK)
        return QChar(QChar::LineSeparator);
    QString literal = QString::fromUtf8(cmark_node_get_literal(node));
    // The literal of a code block ends with a newline that would show as an empty last line.
    // "a\nb\n" becomes two lines, not three.
    if (isBlock(node) && literal.endsWith('\n'))
        literal.chop(1);
    return literal.replace('\n', QChar::LineSeparator);
}

// Joins all literals below a node. The iterator keeps its place without recursion, so the depth of
// the input costs no stack. A space follows each nested block, so that a quote with the paragraphs
// "a" and "b" reads "a b " and not "ab". Addresses of links and images are lost.
MarkdownElement plainText(cmark_node* root) {
    MarkdownElement text;
    const std::unique_ptr<cmark_iter, decltype(&cmark_iter_free)> walk(cmark_iter_new(root), cmark_iter_free);
    for (cmark_event_type event{}; (event = cmark_iter_next(walk.get())) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(walk.get());
        if (event == CMARK_EVENT_ENTER)
            text.text += literalOf(node);
        else if (isBlock(node) && !text.text.endsWith(' '))
            text.text += ' ';
    }
    // A block is wrapped in a paragraph, since its parent expects blocks among its children and
    // not loose text.
    return isBlock(root) ? MarkdownElement{.kind = Kind::paragraph, .children = {text}} : text;
}

void alignCells(MarkdownElement& table, cmark_node* node) {
    const uint8_t* alignments = cmark_gfm_extensions_get_table_alignments(node);
    for (MarkdownElement& row : table.children) {
        // Brings each row to the table's number of columns, adding empty cells where it is short.
        // That also keeps the index within the alignments, which have one entry per column.
        row.children.resize(cmark_gfm_extensions_get_table_columns(node), {.kind = Kind::cell});
        for (std::size_t column = 0; column < row.children.size(); ++column)
            if (alignments[column] == 'c' || alignments[column] == 'r')
                row.children[column].cellAlignment = alignments[column] == 'c' ? Qt::AlignHCenter : Qt::AlignRight;
    }
}

// A link's or image's label is in its children, so `text` is free for the address. An ordinary
// list item leaves `isChecked` absent, which tells it from an unticked task.
void readAttributes(MarkdownElement& element, cmark_node* node) {
    switch (element.kind) {
    case Kind::heading:
        element.number = cmark_node_get_heading_level(node);
        break;
    case Kind::list:
        element.isTight = cmark_node_get_list_tight(node) != 0;
        if (cmark_node_get_list_type(node) == CMARK_ORDERED_LIST)
            element.number = cmark_node_get_list_start(node);
        break;
    case Kind::item:
        if (std::string_view(cmark_node_get_type_string(node)) == "tasklist")
            element.isChecked = cmark_gfm_extensions_get_tasklist_item_checked(node);
        break;
    case Kind::table:
        alignCells(element, node);
        break;
    case Kind::link:
    case Kind::image:
        element.text = QString::fromUtf8(cmark_node_get_url(node));
        break;
    default:
        element.text = literalOf(node);
    }
}

MarkdownElement convert(cmark_node* node, int depth) {
    const Kind kind = kindOf(node);
    const bool belongsToParent = kind == Kind::item || kind == Kind::row || kind == Kind::cell;
    // Items, rows and cells are exempt from the limit, as flattening them would break the shape of
    // their list or table. They add few levels, because their own contents are checked again.
    if (kind == Kind::text || (depth > maxDepth && !belongsToParent))
        return plainText(node);

    MarkdownElement element{.kind = kind};
    for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child))
        element.children.push_back(convert(child, depth + 1));
    // Has to follow the loop: aligning a table's cells works on the rows already converted, and
    // would find none before it.
    readAttributes(element, node);
    return element;
}

} // namespace

MarkdownElement parseMarkdown(const QString& text) {
    // The lookup by name below finds only extensions that have been registered.
    cmark_gfm_core_extensions_ensure_registered();
    const std::unique_ptr<cmark_parser, decltype(&cmark_parser_free)> parser(cmark_parser_new(CMARK_OPT_DEFAULT),
                                                                             cmark_parser_free);
    for (const char* name : {"table", "strikethrough", "autolink", "tasklist"})
        cmark_parser_attach_syntax_extension(parser.get(), cmark_find_syntax_extension(name));

    const QByteArray utf8 = text.toUtf8();
    cmark_parser_feed(parser.get(), utf8.constData(), std::size_t(utf8.size()));
    const std::unique_ptr<cmark_node, decltype(&cmark_node_free)> root(cmark_parser_finish(parser.get()),
                                                                       cmark_node_free);
    return convert(root.get(), 0);
}

} // namespace kestrelon
