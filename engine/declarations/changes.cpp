/*
 * Compares the declarations of two modules and reports tables added, dropped or changed, with
 * changes of comments kept in a list of their own. compare_modules works on modules already
 * parsed, while compare_sources sketches both sources first and parses just the pairs of tables
 * whose signatures differ. Both pair tables by key through a hash index and hand a pair to
 * compare_tables, where a TableComparer appends its findings to one TableChanges. Attributes and
 * members are paired by name, fields by path and occurrence, and a diff of the paired fields then
 * tells which of them moved. Lines and comments outside the tables go through the same note
 * comparison and end up as a last entry in the report.
 */
#include "engine/declarations/changes.h"

#include "engine/line_diff.h"

#include <algorithm>
#include <unordered_map>

namespace cotejo::decl {

namespace {

// Clarion does not care in which order attributes are written.
std::vector<std::string> attribute_set(const Statement& d) {
    // Repeated attributes are kept, so the sorted lists compare as multisets: A, A, B is not equal
    // to A, B, B.
    std::vector<std::string> set;
    set.reserve(d.attributes.size());
    for (const Attribute& a : d.attributes)
        set.push_back(a.canonical);
    std::sort(set.begin(), set.end());
    return set;
}

// Tries the written order first, which needs no copies, and sorts both lists only when that fails.
// A,B against B,A stops at the first pair and is then found equal by the sorted lists; different
// counts are settled at once.
bool same_attributes(const Statement& a, const Statement& b) {
    const std::size_t n = a.attributes.size();
    if (n != b.attributes.size())
        return false;
    bool same_order = true;
    for (std::size_t i = 0; same_order && i < n; ++i)
        same_order = a.attributes[i].canonical == b.attributes[i].canonical;
    return same_order || attribute_set(a) == attribute_set(b);
}

std::string qualified(const std::string& table, std::string_view name) {
    std::string out = table;
    out += '.';
    out += name;
    return out;
}

// Open addressing over 32-bit indexes: 8 bytes an entry at most, where a node map takes 40.
class IndexTable {
public:
    // The size is a power of two, so a mask can replace the remainder, and at least twice count,
    // so probing meets an empty slot. For 100 entries it grows 64, 128, 256 and stops, as 256 is
    // not below 200. The table does not grow later: count must cover the entries to be added.
    explicit IndexTable(std::size_t count) {
        std::size_t size = 64;
        while (size < 2 * count)
            size *= 2;
        m_slots.assign(size, kEmpty);
    }
    // The index stored under hash for which same(index) holds, or else value, stored.
    template <class Same>
    std::uint32_t find_or_add(std::uint64_t hash, std::uint32_t value, Same&& same) {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            // The first empty slot ends the probe chain, as entries are not removed. A value equal
            // to kEmpty leaves the slot free, which turns the call into a lookup that returns
            // kEmpty on a miss.
            if (m_slots[i] == kEmpty)
                return m_slots[i] = value;
            // Entries with other hashes can lie on the same chain, and hashes are not stored, so
            // same must decide on the real data.
            if (same(m_slots[i]))
                return m_slots[i];
        }
    }

private:
    // The largest 32-bit value marks a free slot, so it cannot be stored as an index.
    static constexpr std::uint32_t kEmpty = static_cast<std::uint32_t>(-1);
    std::vector<std::uint32_t> m_slots;
};

// Folds the high bits into the low ones, before and after the multiplication, because IndexTable
// picks its first slot from the low bits alone.
std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

// Compares one pair of tables. It holds references to both tables and to the output, so all three
// must outlive it; what it reports is copied into strings.
class TableComparer {
public:
    TableComparer(const Table& one, const Table& two, TableChanges& out)
        : m_one(one), m_two(two), m_out(out), m_name(one.key) {}

    void run() {
        // The calls below fix the order in which changes are listed within a table.
        if (m_one.head.comment() != m_two.head.comment())
            comment(m_name, m_one.head, m_two.head);
        table_attributes();
        members();
        record();
        fields();
        // Giving OtherAdded as the changed kind as well tells notes to report a replaced line as
        // one removed and one added, there being no kind for a changed line.
        notes(m_one.others, m_two.others, ChangeKind::OtherRemoved, ChangeKind::OtherAdded,
              ChangeKind::OtherAdded, m_out.changes);
        notes(m_one.comments, m_two.comments, ChangeKind::CommentRemoved, ChangeKind::CommentAdded,
              ChangeKind::CommentChanged, m_out.comments);
    }

private:
    // A null side means the declaration exists in one module alone: its text stays empty and its
    // line number is 0.
    void add(ChangeKind kind, std::string subject, const Declaration* a, const Declaration* b,
             std::string detail = {}) {
        m_out.changes.push_back({kind, std::move(subject),
                                 a ? std::string(a->text()) : std::string(),
                                 b ? std::string(b->text()) : std::string(), std::move(detail),
                                 a ? a->line : 0, b ? b->line : 0});
    }

    // Goes to the comments list, not to changes, so that ChangeReport::any can leave comments out
    // of its answer.
    void comment(const std::string& subject, const Declaration& a, const Declaration& b) {
        m_out.comments.push_back({ChangeKind::CommentChanged,
                                  subject,
                                  std::string(a.comment()),
                                  std::string(b.comment()),
                                  {},
                                  a.line,
                                  b.line});
    }

    void table_attributes() {
        // The statements are kept in locals because one and two are references into them.
        const Statement head1 = m_one.head.statement();
        const Statement head2 = m_two.head.statement();
        const auto& one = head1.attributes;
        const auto& two = head2.attributes;
        // Each attribute of module 1 takes the first one of its name that module 2 has left.
        std::unordered_map<std::string_view, std::vector<std::size_t>> by_name;
        // Walks backwards so that the back of a list is the earliest attribute still free. With A,
        // B, A in module 2, the list for A is 2, 0: the first A of module 1 takes 0 and the second
        // takes 2. The test before the decrement also copes with an empty list, j being unsigned.
        for (std::size_t j = two.size(); j-- > 0;)
            by_name[two[j].name].push_back(j);
        std::vector<bool> matched(two.size(), false);
        for (const Attribute& a : one) {
            const auto it = by_name.find(a.name);
            // two.size() stands for no partner, either because module 2 lacks the name or because
            // earlier attributes of module 1 have used up its occurrences.
            const std::size_t j =
                it == by_name.end() || it->second.empty() ? two.size() : it->second.back();
            const std::string subject = qualified(m_name, a.name);
            if (j == two.size()) {
                m_out.changes.push_back({ChangeKind::TableAttributeRemoved,
                                         subject,
                                         a.text,
                                         {},
                                         {},
                                         m_one.head.line,
                                         0});
                continue;
            }
            matched[j] = true;
            it->second.pop_back();
            // Canonical forms decide, while the report shows the text as written, so a difference
            // that the canonical form evens out is not a change.
            if (a.canonical != two[j].canonical)
                m_out.changes.push_back({ChangeKind::TableAttributeChanged,
                                         subject,
                                         a.text,
                                         two[j].text,
                                         {},
                                         m_one.head.line,
                                         m_two.head.line});
        }
        for (std::size_t j = 0; j < two.size(); ++j)
            if (!matched[j])
                m_out.changes.push_back({ChangeKind::TableAttributeAdded,
                                         qualified(m_name, two[j].name),
                                         {},
                                         two[j].text,
                                         {},
                                         0,
                                         m_two.head.line});
    }

    // Members that are neither KEY nor INDEX are reported under the memo kinds.
    static bool is_key(const Statement& d) { return d.keyword == "KEY" || d.keyword == "INDEX"; }

    // Names the aspects that differ, joined by commas. A KEY turned into an INDEX with one
    // component now descending gives "kind, order".
    static std::string key_detail(const Statement& a, const Statement& b) {
        std::vector<std::string> what;
        if (a.keyword != b.keyword)
            what.push_back("kind");
        // Two keys are compared by their parsed components instead of the type text. The sequence
        // of names counts: A,B against B,A is "components", while the same names with another
        // direction are "order".
        if (is_key(a) && is_key(b)) {
            const auto ca = key_components(a);
            const auto cb = key_components(b);
            bool same_names = ca.size() == cb.size();
            bool same_order = same_names;
            // Stops at the first differing name; same_order is then of no interest, as
            // "components" takes precedence over it.
            for (std::size_t i = 0; same_names && i < ca.size(); ++i) {
                same_names = ca[i].key == cb[i].key;
                same_order = same_order && ca[i].descending == cb[i].descending;
            }
            if (!same_names)
                what.push_back("components");
            else if (!same_order)
                what.push_back("order");
        } else if (a.type != b.type) {
            what.push_back("type");
        }
        if (!same_attributes(a, b))
            what.push_back("attributes");
        std::string detail;
        for (const std::string& w : what)
            detail += (detail.empty() ? "" : ", ") + w;
        return detail;
    }

    void members() {
        // Holds the members of module 2 not yet paired. A pairing erases its entry, so what
        // remains after the loop over module 1 was added.
        std::unordered_map<std::string_view, std::size_t> two;
        for (std::size_t j = 0; j < m_two.members.size(); ++j)
            two.emplace(m_two.member_keys[j], j);
        for (std::size_t i = 0; i < m_one.members.size(); ++i) {
            const Declaration& a = m_one.members[i];
            const Statement sa = a.statement();
            const std::string subject = qualified(m_name, m_one.member_keys[i]);
            const auto it = two.find(m_one.member_keys[i]);
            if (it == two.end()) {
                add(is_key(sa) ? ChangeKind::KeyRemoved : ChangeKind::MemoRemoved, subject, &a,
                    nullptr);
                continue;
            }
            const Declaration& b = m_two.members[it->second];
            const Statement sb = b.statement();
            two.erase(it);
            // The kind is a key change if either side is a key, so a member that turns from a memo
            // into a key, or back, counts as a changed key.
            if (sa.keyword != sb.keyword || sa.type != sb.type || !same_attributes(sa, sb))
                add(is_key(sa) || is_key(sb) ? ChangeKind::KeyChanged : ChangeKind::MemoChanged,
                    subject, &a, &b, key_detail(sa, sb));
            if (a.comment() != b.comment())
                comment(subject, a, b);
        }
        // Goes through the members rather than the map, whose order is unspecified, so that
        // additions come out in module 2's order.
        for (std::size_t j = 0; j < m_two.members.size(); ++j)
            if (two.count(m_two.member_keys[j]) != 0)
                add(is_key(m_two.members[j].statement()) ? ChangeKind::KeyAdded
                                                         : ChangeKind::MemoAdded,
                    qualified(m_name, m_two.member_keys[j]), nullptr, &m_two.members[j]);
    }

    void record() {
        const Declaration* a = m_one.has_record ? &m_one.record : nullptr;
        const Declaration* b = m_two.has_record ? &m_two.record : nullptr;
        const std::string subject = qualified(m_name, "RECORD");
        if (a == nullptr && b == nullptr)
            return;
        // An empty Statement fills in for an absent record so that sa and sb can be declared; the
        // null tests in the condition below come first and settle that case before the pointers
        // are used.
        const Statement sa = a ? a->statement() : Statement{};
        const Statement sb = b ? b->statement() : Statement{};
        if (a == nullptr || b == nullptr || a->key() != b->key() || sa.type != sb.type ||
            !same_attributes(sa, sb)) {
            // The label goes in front of the text because a differing key alone makes a record
            // changed, and the subject, which ends in RECORD, would not show it.
            const auto with_label = [](const Declaration* d) {
                std::string text(d->label());
                if (!text.empty())
                    text += ' ';
                return text.append(d->text());
            };
            m_out.changes.push_back({ChangeKind::RecordChanged, subject,
                                     a ? with_label(a) : std::string(),
                                     b ? with_label(b) : std::string(), std::string(),
                                     a ? a->line : 0, b ? b->line : 0});
        } else if (a->comment() != b->comment()) {
            comment(subject, *a, *b);
        }
    }

    // Gives at most one change for the declaration, a new type hiding differing attributes, and a
    // comment change apart from it. Paths are module 2's, so a field that was moved is named where
    // it now stands.
    void field_pair(const Field& a, const Field& b) {
        const Statement sa = a.decl.statement();
        const Statement sb = b.decl.statement();
        if (sa.type != sb.type)
            add(ChangeKind::FieldRetyped, m_two.path(b), &a.decl, &b.decl);
        else if (!same_attributes(sa, sb))
            add(ChangeKind::FieldAttributesChanged, m_two.path(b), &a.decl, &b.decl);
        if (a.decl.comment() != b.decl.comment())
            comment(m_two.path(b), a.decl, b.decl);
    }

    // Each step of module 2's table as the same step of module 1's, or none.
    static std::vector<std::uint32_t> steps_in_one(const Table& one, const Table& two) {
        // A step without a label hashes its number; for a labelled one, number is the index of a
        // field whose label is hashed. Letters a to z are folded to capitals exactly as in
        // same_name: if the two foldings differed, equal names could start at different slots and
        // be missed.
        const auto name_hash = [](const Table& t, const PathStep& s) {
            std::uint64_t h = s.unlabelled ? s.number : 0;
            if (s.unlabelled == 0)
                for (const char c : t.fields[s.number].decl.label())
                    h = (h ^ static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c)) *
                        0x100000001b3ull;
            return h;
        };
        const auto same_name = [](const Table& t, const PathStep& s, const Table& u,
                                  const PathStep& r) {
            // A labelled step does not match an unlabelled one, even if their numbers agree, since
            // number means something else in each.
            if (s.unlabelled != r.unlabelled)
                return false;
            if (s.unlabelled != 0)
                return s.number == r.number;
            const std::string_view x = t.fields[s.number].decl.label();
            const std::string_view y = u.fields[r.number].decl.label();
            if (x.size() != y.size())
                return false;
            for (std::size_t i = 0; i < x.size(); ++i) {
                const char p = x[i] >= 'a' && x[i] <= 'z' ? char(x[i] - 32) : x[i];
                const char q = y[i] >= 'a' && y[i] <= 'z' ? char(y[i] - 32) : y[i];
                if (p != q)
                    return false;
            }
            return true;
        };
        IndexTable index(one.steps.size());
        // The predicate refuses every match, so each step gets a slot of its own without comparing
        // names. The parent is part of the hash because the same label under two groups makes two
        // different steps.
        for (std::uint32_t s = 0; s < one.steps.size(); ++s) {
            const PathStep& step = one.steps[s];
            index.find_or_add(mix(name_hash(one, step) ^ mix(step.parent)), s,
                              [](std::uint32_t) { return false; });
        }
        std::vector<std::uint32_t> out(two.steps.size(), PathStep::none);
        // A parent has to come before its children in steps, because out[step.parent] is read
        // here; one not yet reached would still be none and its children would be skipped.
        for (std::uint32_t s = 0; s < two.steps.size(); ++s) {
            const PathStep& step = two.steps[s];
            // With the parent translated to module 1's number, comparing one name and one number
            // is enough to compare whole paths. If a step has parent 3 and out[3] is 2, its name
            // is looked for under step 2 of module 1.
            const std::uint32_t parent =
                step.parent == PathStep::none ? PathStep::none : out[step.parent];
            if (step.parent != PathStep::none && parent == PathStep::none)
                continue; // its group is not in module 1's table
            // This lookup relies on PathStep::none being the value IndexTable treats as empty: a
            // miss then stores nothing and returns none.
            const std::uint32_t found = index.find_or_add(
                mix(name_hash(two, step) ^ mix(parent)), PathStep::none, [&](std::uint32_t t) {
                    return one.steps[t].parent == parent && same_name(one, one.steps[t], two, step);
                });
            out[s] = found;
        }
        return out;
    }

    void fields() {
        const auto& one = m_one.fields;
        const auto& two = m_two.fields;
        constexpr std::uint32_t none = PathStep::none;
        // Module 1's fields by step and occurrence: the fields of step s are by_step[first[s]..].
        std::vector<std::uint32_t> first(m_one.steps.size() + 1, 0);
        // A counting sort: counts go one place up, and the running sums turn them into starting
        // positions. Fields with steps 0, 1, 1 give 0, 1, 2 and then 0, 1, 3, so step 1 owns
        // positions 1 and 2 of by_step.
        for (const Field& f : one)
            ++first[f.step + 1];
        for (std::size_t s = 1; s < first.size(); ++s)
            first[s] += first[s - 1];
        std::vector<std::uint32_t> by_step(one.size());
        {
            // A copy of the starts serves as write cursors, since first is needed intact for the
            // lookups below. Fields enter in ascending order, which keeps the occurrences of a
            // step in order.
            std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
            for (std::uint32_t i = 0; i < one.size(); ++i)
                by_step[fill[one[i].step]++] = i;
        }
        // Each field of module 2 matched with module 1's of the same path, if any; the ids for
        // the diff are module 1's indexes, and past them one for each field of module 2 alone.
        std::vector<std::uint32_t> match2(two.size(), none), match1(one.size(), none);
        {
            const std::vector<std::uint32_t> steps = steps_in_one(m_one, m_two);
            for (std::uint32_t j = 0; j < two.size(); ++j) {
                const std::uint32_t s = steps[two[j].step];
                // first[s + 1] - first[s] is how many fields module 1 has for the step. If it has
                // one, the second occurrence in module 2 has no partner and counts as added.
                if (s == none || two[j].occurrence > first[s + 1] - first[s])
                    continue;
                // Occurrences count from 1: with first[s] at 1, occurrence 2 is by_step[2].
                match2[j] = by_step[first[s] + two[j].occurrence - 1];
                match1[match2[j]] = j;
            }
        }
        // Swapping with an empty vector gives the memory back before the diff allocates its own;
        // clear() would keep the capacity.
        std::vector<std::uint32_t>().swap(by_step);
        std::vector<std::uint32_t>().swap(first);
        std::vector<std::uint32_t> a(one.size()), b(two.size());
        for (std::uint32_t i = 0; i < one.size(); ++i)
            a[i] = i;
        for (std::uint32_t j = 0; j < two.size(); ++j)
            b[j] = match2[j] != none ? match2[j] : static_cast<std::uint32_t>(one.size() + j);

        // Fields outside the longest common order of the paths were added, removed or moved.
        LineDiff diff = diff_ids(a, b);
        // The diff is read after both id lists are freed, so it must not refer to them.
        std::vector<std::uint32_t>().swap(a);
        std::vector<std::uint32_t>().swap(b);
        for_each_aligned(diff, [&](const AlignedPair& row) {
            if (row.kind == AlignedPair::Kind::Same) {
                field_pair(one[row.a], two[row.b]);
                return;
            }
            // A row that is not Same can hold two unrelated fields, so its sides are handled
            // apart. A field of module 1 that has a partner is passed over here, as the row
            // holding the partner reports the move.
            if (row.a != AlignedPair::npos && match1[row.a] == none)
                add(ChangeKind::FieldRemoved, m_one.path(one[row.a]), &one[row.a].decl, nullptr);
            if (row.b == AlignedPair::npos)
                return;
            const Field& f = two[row.b];
            if (match2[row.b] == none) {
                add(ChangeKind::FieldAdded, m_two.path(f), nullptr, &f.decl);
                return;
            }
            // The path exists in both modules but outside the common order. From A, B, C to B, C,
            // A, keeping B and C as common leaves A as moved, with "after" and C's path as the
            // detail.
            const Field& was = one[match2[row.b]];
            const std::string now = row.b == 0 ? "first" : "after " + m_two.path(two[row.b - 1]);
            add(ChangeKind::FieldMoved, m_two.path(f), &was.decl, &f.decl, now);
            // A moved field may have been retyped or given other attributes too, which is reported
            // as a further change.
            field_pair(was, f);
        });
    }

    template <class Notes>
    static void notes(const Notes& one, const Notes& two, ChangeKind removed, ChangeKind added,
                      ChangeKind changed, std::vector<Change>& out) {
        if (one.empty() && two.empty())
            return;
        const std::size_t n = one.size();
        // The diff sees both lists as one numbering: 0 to n - 1 are module 1's notes and those
        // from n on are module 2's. Keys decide equality, so notes whose texts differ but whose
        // keys agree are not reported.
        const LineDiff diff = diff_lines(n, two.size(), [&](std::size_t at) {
            return at < n ? one[at].key() : two[at - n].key();
        });
        for_each_aligned(diff, [&](const AlignedPair& row) {
            if (row.kind == AlignedPair::Kind::Same)
                return;
            // Without a changed kind of its own, a replaced note falls through to the two tests
            // below and is reported twice, as removed and as added.
            if (row.kind == AlignedPair::Kind::Changed && changed != added) {
                out.push_back({changed,
                               {},
                               std::string(one[row.a].text()),
                               std::string(two[row.b].text()),
                               {},
                               one[row.a].line,
                               two[row.b].line});
                return;
            }
            if (row.a != AlignedPair::npos)
                out.push_back(
                    {removed, {}, std::string(one[row.a].text()), {}, {}, one[row.a].line, 0});
            if (row.b != AlignedPair::npos)
                out.push_back(
                    {added, {}, {}, std::string(two[row.b].text()), {}, 0, two[row.b].line});
        });
    }

public:
    // Static and public because these notes belong to no table. Rest can be a Module or a
    // ModuleSketch, needing just the members others and comments.
    template <class Rest> static void outside(const Rest& one, const Rest& two, TableChanges& out) {
        notes(one.others, two.others, ChangeKind::OtherRemoved, ChangeKind::OtherAdded,
              ChangeKind::OtherAdded, out.changes);
        notes(one.comments, two.comments, ChangeKind::CommentRemoved, ChangeKind::CommentAdded,
              ChangeKind::CommentChanged, out.comments);
    }

private:
    const Table& m_one;
    const Table& m_two;
    TableChanges& m_out;
    std::string m_name;
};

// Both lists of the result may be empty; the callers then leave the table out of the report.
TableChanges compare_tables(const Table& one, const Table& two) {
    TableChanges changes;
    changes.label = std::string(one.head.label());
    changes.line1 = one.head.line;
    changes.line2 = two.head.line;
    TableComparer(one, two, changes).run();
    return changes;
}

} // namespace

// Identifiers with underscores, where kind_words gives wording for readers. A new ChangeKind needs
// a case in both functions, otherwise it comes out as an empty string.
const char* kind_token(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::TableAttributeAdded:
        return "table_attribute_added";
    case ChangeKind::TableAttributeRemoved:
        return "table_attribute_removed";
    case ChangeKind::TableAttributeChanged:
        return "table_attribute_changed";
    case ChangeKind::KeyAdded:
        return "key_added";
    case ChangeKind::KeyRemoved:
        return "key_removed";
    case ChangeKind::KeyChanged:
        return "key_changed";
    case ChangeKind::MemoAdded:
        return "memo_added";
    case ChangeKind::MemoRemoved:
        return "memo_removed";
    case ChangeKind::MemoChanged:
        return "memo_changed";
    case ChangeKind::RecordChanged:
        return "record_changed";
    case ChangeKind::FieldAdded:
        return "field_added";
    case ChangeKind::FieldRemoved:
        return "field_removed";
    case ChangeKind::FieldRetyped:
        return "field_retyped";
    case ChangeKind::FieldAttributesChanged:
        return "field_attributes_changed";
    case ChangeKind::FieldMoved:
        return "field_moved";
    case ChangeKind::OtherAdded:
        return "other_added";
    case ChangeKind::OtherRemoved:
        return "other_removed";
    case ChangeKind::CommentChanged:
        return "comment_changed";
    case ChangeKind::CommentAdded:
        return "comment_added";
    case ChangeKind::CommentRemoved:
        return "comment_removed";
    }
    return "";
}

const char* kind_words(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::TableAttributeAdded:
        return "table attribute added";
    case ChangeKind::TableAttributeRemoved:
        return "table attribute removed";
    case ChangeKind::TableAttributeChanged:
        return "table attribute changed";
    case ChangeKind::KeyAdded:
        return "key added";
    case ChangeKind::KeyRemoved:
        return "key removed";
    case ChangeKind::KeyChanged:
        return "key changed";
    case ChangeKind::MemoAdded:
        return "memo added";
    case ChangeKind::MemoRemoved:
        return "memo removed";
    case ChangeKind::MemoChanged:
        return "memo changed";
    case ChangeKind::RecordChanged:
        return "record changed";
    case ChangeKind::FieldAdded:
        return "field added";
    case ChangeKind::FieldRemoved:
        return "field removed";
    case ChangeKind::FieldRetyped:
        return "field retyped";
    case ChangeKind::FieldAttributesChanged:
        return "field attributes changed";
    case ChangeKind::FieldMoved:
        return "field moved";
    case ChangeKind::OtherAdded:
        return "line added";
    case ChangeKind::OtherRemoved:
        return "line removed";
    case ChangeKind::CommentChanged:
        return "comment changed";
    case ChangeKind::CommentAdded:
        return "comment added";
    case ChangeKind::CommentRemoved:
        return "comment removed";
    }
    return "";
}

// An entry in tables may hold nothing but comment changes, so the lists have to be looked at; a
// nonempty tables is no answer by itself.
bool ChangeReport::any(bool with_comments) const {
    if (!added.empty() || !dropped.empty())
        return true;
    for (const TableChanges& t : tables)
        if (!t.changes.empty() || (with_comments && !t.comments.empty()))
            return true;
    return false;
}

ChangeReport compare_modules(const Module& one, const Module& two) {
    ChangeReport report;
    report.region1 = one.has_region;
    report.region2 = two.has_region;
    std::unordered_map<std::string_view, std::size_t> index;
    index.reserve(two.tables.size());
    // The map holds views of the keys in two.tables. For a repeated key emplace keeps the first
    // table, and the later ones stay unmatched and are listed as added.
    for (std::size_t j = 0; j < two.tables.size(); ++j)
        index.emplace(two.tables[j].key, j);
    std::vector<bool> matched(two.tables.size(), false);

    for (const Table& t : one.tables) {
        const auto it = index.find(t.key);
        if (it == index.end()) {
            report.dropped.push_back(
                {std::string(t.head.label()), std::string(t.head.text()), t.head.line});
            continue;
        }
        matched[it->second] = true;
        // Counts the pairs compared, including those found equal, which get no entry in tables.
        ++report.compared;
        TableChanges changes = compare_tables(t, two.tables[it->second]);
        if (!changes.changes.empty() || !changes.comments.empty())
            report.tables.push_back(std::move(changes));
    }
    for (std::size_t j = 0; j < two.tables.size(); ++j)
        if (!matched[j])
            report.added.push_back({std::string(two.tables[j].head.label()),
                                    std::string(two.tables[j].head.text()),
                                    two.tables[j].head.line});

    // Its label and line numbers are not filled in, which sets this entry apart from those of
    // tables.
    TableChanges outside;
    TableComparer::outside(one, two, outside);
    if (!outside.changes.empty() || !outside.comments.empty())
        report.tables.push_back(std::move(outside));
    return report;
}

ChangeReport compare_sources(ByteSource& one, ByteSource& two, const ParseOptions& options) {
    ChangeReport report;
    std::vector<TableSketch> tables;
    ModuleSketch rest1;
    sketch_module(one, options, rest1, [&](TableSketch&& t) { tables.push_back(std::move(t)); });
    // Built once the sketch pass is over, because the map holds views of keys inside tables:
    // growth of that vector could move the strings and leave the views dangling.
    std::unordered_map<std::string_view, std::size_t> index;
    index.reserve(tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i)
        index.emplace(tables[i].key, i);

    std::vector<bool> matched(tables.size(), false);
    std::vector<std::pair<std::size_t, TableSketch>> differing;
    ModuleSketch rest2;
    // Module 2's tables are settled as they arrive, and a sketch is kept only when its signature
    // differs, so the sketches of the two modules are not held in full together.
    sketch_module(two, options, rest2, [&](TableSketch&& t) {
        const auto it = index.find(t.key);
        if (it == index.end()) {
            report.added.push_back({t.label, t.text, t.line});
            return;
        }
        matched[it->second] = true;
        ++report.compared;
        // Equal signatures end the comparison without parsing, so the signature must cover
        // whatever TableComparer can report, comments included.
        if (tables[it->second].signature != t.signature) {
            differing.emplace_back(it->second, std::move(t));
        }
    });
    report.region1 = rest1.has_region;
    report.region2 = rest2.has_region;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (!matched[i])
            report.dropped.push_back({tables[i].label, tables[i].text, tables[i].line});
    }

    // The pairs were gathered in module 2's order; sorting by index lists them in module 1's
    // order, as compare_modules does. Indexes 4, 1 become 1, 4.
    std::sort(differing.begin(), differing.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [i, sketch2] : differing) {
        // Both sources are used again here, after their sketch passes. The parsed tables are
        // temporaries, so one pair at a time is in memory.
        TableChanges changes = compare_tables(parse_table(one, options, tables[i]),
                                              parse_table(two, options, sketch2));
        // Differing signatures may still come to no reportable change, and such a pair adds no
        // entry.
        if (!changes.changes.empty() || !changes.comments.empty())
            report.tables.push_back(std::move(changes));
    }

    TableChanges outside;
    TableComparer::outside(rest1, rest2, outside);
    if (!outside.changes.empty() || !outside.comments.empty())
        report.tables.push_back(std::move(outside));
    return report;
}

} // namespace cotejo::decl
