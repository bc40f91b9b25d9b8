/*
 * Turns the bytes of a .mo file into a lookup table and picks plural forms with a small expression
 * evaluator. The MoCatalogue constructor checks the header words and both tables, then fills a map
 * of views into the byte buffer that the catalogue owns. The text of the empty original goes to
 * PluralRule::FromHeader, which has ExpressionReader parse the rule into a flat list of nodes.
 * FindPlural looks up the joined pair of texts, has the rule evaluated for the count and takes
 * that form. When a lookup gives nullptr, CatalogueTranslator hands back the program's own text.
 */
#include "shell/process/mo_catalogue.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "shell/files/utf8_path.h"

// A node of a plural expression: an operator over the nodes before it (by index).
struct PluralRule::Node {
    // The kind decides which fields count: kNumber uses value, kNot uses a, kBinary uses op, a and
    // b, and kChoice uses a as the condition, b when it holds and c when it does not.
    enum class Kind { kN, kNumber, kNot, kBinary, kChoice } kind;
    char op = 0;  // of a binary node: '|' ||, '&' &&, '=' ==, '!' !=, '<', '>', 'l' <=, 'g' >=,
                  // '+', '-', '*', '/', '%'
    std::uint64_t value = 0;
    std::size_t a = 0, b = 0, c = 0;
};

namespace {

using Node = PluralRule::Node;

// Also bounds the recursion of Evaluate: a long chain such as n+n+n+... leans to the left and
// grows deep without nesting, so kDeepest does not limit it.
constexpr std::size_t kMostNodes = 256;
// Bounds the parser's own recursion through parentheses, negations and the branches of choices.
constexpr int kDeepest = 64;
constexpr std::size_t kMostForms = 16;
constexpr std::size_t kLargestFile = 16u << 20;

// A recursive-descent reader of the C subset that plural rules use, by the usual precedence.
class ExpressionReader {
public:
    explicit ExpressionReader(std::string_view text) : text_(text) {}

    // The nodes of the whole text, the root last; none when it is no expression.
    std::optional<std::vector<Node>> Read() {
        // A node is added only after its operands, so the last one added is the root. Text left
        // over after the expression, as in "n != 1 x", makes the whole of it invalid.
        const std::optional<std::size_t> root = Choice(0);
        Skip();
        if (!root || at_ != text_.size()) return std::nullopt;
        // The nodes are moved out, so a reader serves for one Read.
        return std::move(nodes_);
    }

private:
    void Skip() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }
    // Skips blanks and moves past the token only when it matches, so callers can try one token
    // after another at the same place.
    bool Take(std::string_view token) {
        Skip();
        if (text_.substr(at_, token.size()) != token) return false;
        at_ += token.size();
        return true;
    }
    std::optional<std::size_t> Add(Node node) {
        if (nodes_.size() >= kMostNodes) return std::nullopt;
        nodes_.push_back(node);
        return nodes_.size() - 1;
    }
    std::optional<std::size_t> Binary(char op, std::size_t a, std::size_t b) {
        Node node{Node::Kind::kBinary};
        node.op = op;
        node.a = a;
        node.b = b;
        return Add(node);
    }

    // condition ? a : b, right to left.
    std::optional<std::size_t> Choice(int depth) {
        if (depth > kDeepest) return std::nullopt;
        const std::optional<std::size_t> condition = Level(0, depth);
        // With no "?" the condition is itself the expression.
        if (!condition || !Take("?")) return condition;
        const std::optional<std::size_t> yes = Choice(depth + 1);
        if (!yes || !Take(":")) return std::nullopt;
        // Reading the last branch as a choice of its own makes "a ? 0 : b ? 1 : 2" mean "a ? 0 :
        // (b ? 1 : 2)"; each link of such a chain costs one level of depth.
        const std::optional<std::size_t> no = Choice(depth + 1);
        if (!no) return std::nullopt;
        Node node{Node::Kind::kChoice};
        node.a = *condition;
        node.b = *yes;
        node.c = *no;
        return Add(node);
    }

    // The binary operators, loosest first; each level left to right.
    std::optional<std::size_t> Level(int level, int depth) {
        struct Operator {
            std::string_view token;
            char op;
        };
        // Within a level the longer token must come first: if "<" were tried before "<=", it would
        // match and leave a "=" that starts no operand.
        static const std::vector<Operator> levels[] = {
            {{"||", '|'}},
            {{"&&", '&'}},
            {{"==", '='}, {"!=", '!'}},
            {{"<=", 'l'}, {">=", 'g'}, {"<", '<'}, {">", '>'}},
            {{"+", '+'}, {"-", '-'}},
            {{"*", '*'}, {"/", '/'}, {"%", '%'}},
        };
        if (level == static_cast<int>(std::size(levels))) return Unary(depth);
        std::optional<std::size_t> left = Level(level + 1, depth);
        while (left) {
            const Operator* found = nullptr;
            for (const Operator& candidate : levels[level]) {
                // "|" alone or "&" alone is no operator of a plural rule.
                if (Take(candidate.token)) {
                    found = &candidate;
                    break;
                }
            }
            // No match is not an error: what follows may be a looser operator, a ")" or the end,
            // which a caller deals with.
            if (found == nullptr) return left;
            const std::optional<std::size_t> right = Level(level + 1, depth);
            if (!right) return std::nullopt;
            // The result becomes the next left operand, so "n-2-1" is (n-2)-1. When the node list
            // is full, left becomes empty and the loop ends in failure.
            left = Binary(found->op, *left, *right);
        }
        return left;
    }

    std::optional<std::size_t> Unary(int depth) {
        if (depth > kDeepest) return std::nullopt;
        if (Take("!")) {
            // "!=" belongs to the level of equality; here "!" is a negation.
            const std::optional<std::size_t> operand = Unary(depth + 1);
            if (!operand) return std::nullopt;
            Node node{Node::Kind::kNot};
            node.a = *operand;
            return Add(node);
        }
        if (Take("(")) {
            const std::optional<std::size_t> inner = Choice(depth + 1);
            if (!inner || !Take(")")) return std::nullopt;
            // Parentheses add no node; the order of the nodes already holds the grouping.
            return inner;
        }
        Skip();
        if (at_ < text_.size() && text_[at_] == 'n') {
            ++at_;
            return Add(Node{Node::Kind::kN});
        }
        if (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            Node node{Node::Kind::kNumber};
            int digits = 0;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
                // 18 digits stay below 10^18 and fit in 64 bits, so the value cannot overflow; a
                // longer number fails the whole expression.
                if (++digits > 18) return std::nullopt;
                node.value = node.value * 10 + static_cast<std::uint64_t>(text_[at_] - '0');
                ++at_;
            }
            return Add(node);
        }
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::vector<Node> nodes_;
};

// Each node refers only to nodes before it, so the tree is walked from the root down.
std::uint64_t Evaluate(const std::vector<Node>& nodes, std::size_t index, std::uint64_t n) {
    const Node& node = nodes[index];
    switch (node.kind) {
        case Node::Kind::kN:
            return n;
        case Node::Kind::kNumber:
            return node.value;
        case Node::Kind::kNot:
            return Evaluate(nodes, node.a, n) == 0 ? 1 : 0;
        case Node::Kind::kChoice:
            // Only the chosen branch is evaluated.
            return Evaluate(nodes, node.a, n) != 0 ? Evaluate(nodes, node.b, n)
                                                   : Evaluate(nodes, node.c, n);
        case Node::Kind::kBinary:
            break;
    }
    // For "n%10==1 && n%100!=11", 21 gives 1==1 and 21!=11, so 1; 11 gives 1==1 but 11!=11 is
    // false, so 0. The right side is skipped when the left one settles "||" or "&&".
    const std::uint64_t a = Evaluate(nodes, node.a, n);
    if (node.op == '|' && a != 0) return 1;
    if (node.op == '&' && a == 0) return 0;
    const std::uint64_t b = Evaluate(nodes, node.b, n);
    switch (node.op) {
        case '|':
        case '&':
            return b != 0 ? 1 : 0;
        case '=':
            return a == b ? 1 : 0;
        case '!':
            return a != b ? 1 : 0;
        case '<':
            return a < b ? 1 : 0;
        case '>':
            return a > b ? 1 : 0;
        case 'l':
            return a <= b ? 1 : 0;
        case 'g':
            return a >= b ? 1 : 0;
        case '+':
            return a + b;
        case '-':
            // Unsigned, so 0 - 1 wraps to the largest value; as a final result FormOf turns that
            // into form 0.
            return a - b;
        case '*':
            return a * b;
        case '/':
            // A rule read from a file may divide by zero for some n; the result is then 0 instead
            // of a crash.
            return b == 0 ? 0 : a / b;
        case '%':
            return b == 0 ? 0 : a % b;
        default:
            return 0;
    }
}

// The value of "NAME=" in a header line up to the next ";", spaces trimmed.
std::optional<std::string_view> HeaderValue(std::string_view line, std::string_view name) {
    for (std::size_t at = line.find(name); at != std::string_view::npos;
         at = line.find(name, at + 1)) {
        // The name must start a word: a search for "plural" also hits the inside of "nplurals",
        // where the "n" before it rules the match out.
        if (at > 0 && line[at - 1] != ' ' && line[at - 1] != ';' && line[at - 1] != ':' &&
            line[at - 1] != '\t') {
            continue;
        }
        std::size_t start = at + name.size();
        while (start < line.size() && line[start] == ' ') ++start;
        if (start >= line.size() || line[start] != '=') continue;
        // Only this first "=" is passed over, so the comparisons of the expression stay in the
        // value: "plural=(n != 1);" gives "(n != 1)".
        ++start;
        const std::size_t end = line.find(';', start);
        std::string_view value = line.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\r'))
            value.remove_suffix(1);
        return value;
    }
    return std::nullopt;
}

// The 32-bit word at `at` in the byte order of the file; none past the end.
std::optional<std::uint32_t> Word(const std::vector<char>& bytes, std::size_t at, bool swapped) {
    // The position is compared first, so that the subtraction cannot wrap below zero.
    if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
        // Built by shifts, so the host's byte order does not matter: the bytes 12 34 56 78 (hex)
        // give 0x78563412, or 0x12345678 when swapped.
        word |= static_cast<std::uint32_t>(byte) << (swapped ? 8 * (3 - i) : 8 * i);
    }
    return word;
}

// The string of the table entry `index` of the table at `table`: its length and offset, the
// length bytes followed by a 0 byte inside the file; none otherwise.
std::optional<std::string_view> Entry(const std::vector<char>& bytes, std::uint32_t table,
                                      std::uint32_t index, bool swapped) {
    const std::size_t at = static_cast<std::size_t>(table) + 8 * static_cast<std::size_t>(index);
    const std::optional<std::uint32_t> length = Word(bytes, at, swapped);
    const std::optional<std::uint32_t> offset = Word(bytes, at + 4, swapped);
    // "<=" keeps room for the closing 0 byte: in a file of 100 bytes, offset 90 allows length 9,
    // whose 0 byte is at 99, but not length 10.
    if (!length || !offset || *offset > bytes.size() || bytes.size() - *offset <= *length) {
        return std::nullopt;
    }
    if (bytes[*offset + *length] != '\0') return std::nullopt;
    // The view leaves out the closing 0 byte, but its data() can be handed out as a C string
    // because that byte was checked.
    return std::string_view(bytes.data() + *offset, *length);
}

// The form `index` of a plural translation "f0\0f1\0f2"; none when it has fewer.
const char* Form(std::string_view forms, std::size_t index) {
    // In "f0\0f1\0f2" index 1 passes the 0 byte at 2 and starts at 3; index 3 finds no third 0
    // byte and gives nullptr.
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t end = forms.find('\0', start);
        if (end == std::string_view::npos) return nullptr;
        start = end + 1;
    }
    // Ended by a 0 byte: the next form's or the string's own. An empty form is none.
    if (start >= forms.size() || forms[start] == '\0') return nullptr;
    return forms.data() + start;
}

}  // namespace

// The nodes spell "n != 1", with n at 0, the number 1 at 1 and the comparison last as the root: a
// count of 1 gives form 0, any other gives form 1.
PluralRule::PluralRule()
    : nodes_(std::make_shared<const std::vector<Node>>(
          std::vector<Node>{Node{Node::Kind::kN}, Node{Node::Kind::kNumber, 0, 1},
                            Node{Node::Kind::kBinary, '!', 0, 0, 1}})) {}

PluralRule PluralRule::FromHeader(std::string_view header) {
    PluralRule rule;
    for (std::size_t start = 0; start < header.size();) {
        std::size_t end = header.find('\n', start);
        if (end == std::string_view::npos) end = header.size();
        const std::string_view line = header.substr(start, end - start);
        start = end + 1;
        if (line.rfind("Plural-Forms:", 0) != 0) continue;
        const std::optional<std::string_view> forms = HeaderValue(line, "nplurals");
        const std::optional<std::string_view> plural = HeaderValue(line, "plural");
        // At most two characters, so the count below cannot overflow.
        if (!forms || !plural || forms->empty() || forms->size() > 2) return rule;
        std::size_t count = 0;
        for (const char c : *forms) {
            if (c < '0' || c > '9') return rule;
            count = count * 10 + static_cast<std::size_t>(c - '0');
        }
        if (count == 0 || count > kMostForms) return rule;
        std::optional<std::vector<Node>> nodes = ExpressionReader(*plural).Read();
        if (!nodes) return rule;
        // The count and the expression are replaced together, once both have been read; each
        // earlier return leaves the English pair whole.
        rule.forms_ = count;
        rule.nodes_ = std::make_shared<const std::vector<Node>>(std::move(*nodes));
        return rule;
    }
    return rule;
}

std::size_t PluralRule::FormOf(std::uint64_t n) const {
    const std::uint64_t form = Evaluate(*nodes_, nodes_->size() - 1, n);
    // A rule may yield more than it declares; such a value falls back to form 0, so the result is
    // a valid index whatever the expression says.
    return form < forms_ ? static_cast<std::size_t>(form) : 0;
}

MoCatalogue::MoCatalogue(std::vector<char> bytes) : bytes_(std::move(bytes)) {
    const std::optional<std::uint32_t> magic = Word(bytes_, 0, false);
    // The first word is read lowest byte first: the first value means that the file is in that
    // order, the second that each word must be read the other way round.
    if (!magic || (*magic != 0x950412DEu && *magic != 0xDE120495u)) return;
    const bool swapped = *magic == 0xDE120495u;
    const std::optional<std::uint32_t> revision = Word(bytes_, 4, swapped);
    const std::optional<std::uint32_t> count = Word(bytes_, 8, swapped);
    const std::optional<std::uint32_t> originals = Word(bytes_, 12, swapped);
    const std::optional<std::uint32_t> translations = Word(bytes_, 16, swapped);
    if (!revision || !count || !originals || !translations || (*revision >> 16) > 1) return;
    // Each entry takes 8 bytes of each table: more than the file holds is no catalogue.
    if (*count > bytes_.size() / 16) return;
    // Collected in a local map, so that a bad entry halfway leaves texts_ empty instead of partly
    // filled.
    std::unordered_map<std::string_view, std::string_view> texts;
    texts.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::optional<std::string_view> original = Entry(bytes_, *originals, i, swapped);
        const std::optional<std::string_view> translation =
            Entry(bytes_, *translations, i, swapped);
        if (!original || !translation) return;
        // The first of two equal originals wins, since emplace does not replace.
        texts.emplace(*original, *translation);
    }
    const auto header = texts.find(std::string_view());
    if (header != texts.end()) plurals_ = PluralRule::FromHeader(header->second);
    // The views point into bytes_, which must not be changed from here on.
    texts_ = std::move(texts);
}

MoCatalogue MoCatalogue::FromFile(const std::string& name) {
    const std::optional<std::filesystem::path> path = PathOfUtf8(name);
    if (!path) return {};
    std::ifstream in(*path, std::ios::binary);
    if (!in) return {};
    std::vector<char> bytes;
    char buffer[65536];
    // The last block is usually short: read then fails, but gcount still tells how many bytes
    // came, and they are kept.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > kLargestFile) return {};
    }
    // A read error, unlike the end of the file, discards what was read so far.
    if (in.bad()) return {};
    return MoCatalogue(std::move(bytes));
}

const char* MoCatalogue::Find(std::string_view text) const {
    if (text.empty()) return nullptr;  // the header
    const auto found = texts_.find(text);
    // An empty translation marks a text not yet translated, so it counts as missing and the
    // caller's text is shown.
    if (found == texts_.end() || found->second.empty()) return nullptr;
    return found->second.data();
}

const char* MoCatalogue::FindPlural(std::string_view one, std::string_view many,
                                    std::uint64_t n) const {
    std::string key;
    key.reserve(one.size() + 1 + many.size());
    // The 0 byte is part of the key: "file" and "files" make 4 + 1 + 5 = 10 characters, just as
    // the table stores the pair.
    key.append(one).append(1, '\0').append(many);
    const auto found = texts_.find(key);
    if (found == texts_.end() || found->second.empty()) return nullptr;
    // Still nullptr when the entry holds fewer forms than the rule asks for.
    return Form(found->second, plurals_.FormOf(n));
}

const char* CatalogueTranslator::Text(const char* text) const {
    const char* found = catalogue_.Find(text);
    return found != nullptr ? found : text;
}

const char* CatalogueTranslator::Plural(const char* one, const char* many, std::uint64_t n) const {
    const char* found = catalogue_.FindPlural(one, many, n);
    if (found != nullptr) return found;
    // The texts returned here are the program's own, so the English choice applies, not the
    // catalogue's rule.
    return n == 1 ? one : many;
}
