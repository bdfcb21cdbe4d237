#include "engine/declarations/changes.h"

#include "engine/line_diff.h"

#include <algorithm>
#include <unordered_map>

namespace cotejo::decl {

namespace {

// Clarion does not care in which order attributes are written.
std::vector<std::string> attribute_set(const Declaration& d) {
    std::vector<std::string> set;
    set.reserve(d.attributes.size());
    for (const Attribute& a : d.attributes)
        set.push_back(a.canonical);
    std::sort(set.begin(), set.end());
    return set;
}

bool same_attributes(const Declaration& a, const Declaration& b) {
    const std::size_t n = a.attributes.size();
    if (n != b.attributes.size())
        return false;
    bool same_order = true;
    for (std::size_t i = 0; same_order && i < n; ++i)
        same_order = a.attributes[i].canonical == b.attributes[i].canonical;
    return same_order || attribute_set(a) == attribute_set(b);
}

std::string qualified(const std::string& table, const std::string& name) {
    return table + "." + name;
}

class TableComparer {
public:
    TableComparer(const Table& one, const Table& two, TableChanges& out)
        : m_one(one), m_two(two), m_out(out), m_name(one.key) {}

    void run() {
        if (m_one.head.comment != m_two.head.comment)
            comment(m_name, m_one.head, m_two.head);
        table_attributes();
        members();
        record();
        fields();
        notes(m_one.others, m_two.others, ChangeKind::OtherRemoved, ChangeKind::OtherAdded,
              ChangeKind::OtherAdded, m_out.changes);
        notes(m_one.comments, m_two.comments, ChangeKind::CommentRemoved, ChangeKind::CommentAdded,
              ChangeKind::CommentChanged, m_out.comments);
    }

private:
    void add(ChangeKind kind, std::string subject, const Declaration* a, const Declaration* b,
             std::string detail = {}) {
        m_out.changes.push_back({kind, std::move(subject), a ? a->text : std::string(),
                                 b ? b->text : std::string(), std::move(detail), a ? a->line : 0,
                                 b ? b->line : 0});
    }

    void comment(const std::string& subject, const Declaration& a, const Declaration& b) {
        m_out.comments.push_back(
            {ChangeKind::CommentChanged, subject, a.comment, b.comment, {}, a.line, b.line});
    }

    void table_attributes() {
        const auto& one = m_one.head.attributes;
        const auto& two = m_two.head.attributes;
        // Each attribute of module 1 takes the first one of its name that module 2 has left.
        std::unordered_map<std::string_view, std::vector<std::size_t>> by_name;
        for (std::size_t j = two.size(); j-- > 0;)
            by_name[two[j].name].push_back(j);
        std::vector<bool> matched(two.size(), false);
        for (const Attribute& a : one) {
            const auto it = by_name.find(a.name);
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

    static bool is_key(const Declaration& d) { return d.keyword == "KEY" || d.keyword == "INDEX"; }

    static std::string key_detail(const Declaration& a, const Declaration& b) {
        std::vector<std::string> what;
        if (a.keyword != b.keyword)
            what.push_back("kind");
        if (is_key(a) && is_key(b)) {
            const auto ca = key_components(a);
            const auto cb = key_components(b);
            bool same_names = ca.size() == cb.size();
            bool same_order = same_names;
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
        std::unordered_map<std::string, const Declaration*> two;
        for (const Declaration& d : m_two.members)
            two.emplace(d.key, &d);
        for (const Declaration& a : m_one.members) {
            const std::string subject = qualified(m_name, a.key);
            const auto it = two.find(a.key);
            if (it == two.end()) {
                add(is_key(a) ? ChangeKind::KeyRemoved : ChangeKind::MemoRemoved, subject, &a,
                    nullptr);
                continue;
            }
            const Declaration& b = *it->second;
            two.erase(it);
            if (a.keyword != b.keyword || a.type != b.type || !same_attributes(a, b))
                add(is_key(a) || is_key(b) ? ChangeKind::KeyChanged : ChangeKind::MemoChanged,
                    subject, &a, &b, key_detail(a, b));
            if (a.comment != b.comment)
                comment(subject, a, b);
        }
        for (const Declaration& b : m_two.members)
            if (two.count(b.key) != 0)
                add(is_key(b) ? ChangeKind::KeyAdded : ChangeKind::MemoAdded,
                    qualified(m_name, b.key), nullptr, &b);
    }

    void record() {
        const Declaration* a = m_one.has_record ? &m_one.record : nullptr;
        const Declaration* b = m_two.has_record ? &m_two.record : nullptr;
        const std::string subject = qualified(m_name, "RECORD");
        if (a == nullptr && b == nullptr)
            return;
        if (a == nullptr || b == nullptr || a->key != b->key || a->type != b->type ||
            !same_attributes(*a, *b)) {
            auto with_label = [](const Declaration* d) {
                Declaration copy = *d;
                copy.text = d->label.empty() ? d->text : d->label + " " + d->text;
                return copy;
            };
            const Declaration la = a ? with_label(a) : Declaration{};
            const Declaration lb = b ? with_label(b) : Declaration{};
            add(ChangeKind::RecordChanged, subject, a ? &la : nullptr, b ? &lb : nullptr);
        } else if (a->comment != b->comment) {
            comment(subject, *a, *b);
        }
    }

    void field_pair(const Field& a, const Field& b) {
        if (a.decl.type != b.decl.type)
            add(ChangeKind::FieldRetyped, m_two.path(b), &a.decl, &b.decl);
        else if (!same_attributes(a.decl, b.decl))
            add(ChangeKind::FieldAttributesChanged, m_two.path(b), &a.decl, &b.decl);
        if (a.decl.comment != b.decl.comment)
            comment(m_two.path(b), a.decl, b.decl);
    }

    // Both tables' path steps numbered alike: a step is its parent's number and its name.
    class Steps {
    public:
        std::vector<std::uint32_t> number(const Table& t) {
            std::vector<std::uint32_t> out(t.steps.size());
            for (std::size_t s = 0; s < t.steps.size(); ++s) {
                const PathStep& step = t.steps[s];
                const std::uint32_t parent =
                    step.parent == PathStep::none ? PathStep::none : out[step.parent];
                m_key.assign(reinterpret_cast<const char*>(&parent), sizeof parent)
                    .append(step.name);
                out[s] =
                    m_numbers.try_emplace(m_key, std::uint32_t(m_numbers.size())).first->second;
            }
            return out;
        }

    private:
        std::unordered_map<std::string, std::uint32_t> m_numbers;
        std::string m_key;
    };

    void fields() {
        const auto& one = m_one.fields;
        const auto& two = m_two.fields;
        Steps steps;
        const std::vector<std::uint32_t> steps1 = steps.number(m_one);
        const std::vector<std::uint32_t> steps2 = steps.number(m_two);
        const auto path_id = [](std::uint32_t step, std::uint32_t occurrence) {
            return (std::uint64_t{step} << 32) | occurrence;
        };
        // One slot a path, with where it lies in each module.
        constexpr std::size_t none = AlignedPair::npos;
        std::unordered_map<std::uint64_t, std::uint32_t> slots;
        slots.reserve(one.size() + two.size());
        std::vector<std::pair<std::size_t, std::size_t>> at;
        std::vector<std::uint32_t> a(one.size()), b(two.size());
        for (std::size_t i = 0; i < one.size(); ++i) {
            const auto [it, fresh] = slots.try_emplace(
                path_id(steps1[one[i].step], one[i].occurrence), std::uint32_t(at.size()));
            if (fresh)
                at.emplace_back(i, none);
            a[i] = it->second;
        }
        for (std::size_t j = 0; j < two.size(); ++j) {
            const auto [it, fresh] = slots.try_emplace(
                path_id(steps2[two[j].step], two[j].occurrence), std::uint32_t(at.size()));
            if (fresh)
                at.emplace_back(none, j);
            else
                at[it->second].second = j;
            b[j] = it->second;
        }

        // Fields outside the longest common order of the paths were added, removed or moved.
        for (const AlignedPair& row : align(diff_ids(a, b))) {
            if (row.kind == AlignedPair::Kind::Same) {
                field_pair(one[row.a], two[row.b]);
                continue;
            }
            if (row.a != AlignedPair::npos && at[a[row.a]].second == none)
                add(ChangeKind::FieldRemoved, m_one.path(one[row.a]), &one[row.a].decl, nullptr);
            if (row.b == AlignedPair::npos)
                continue;
            const Field& f = two[row.b];
            if (at[b[row.b]].first == none) {
                add(ChangeKind::FieldAdded, m_two.path(f), nullptr, &f.decl);
                continue;
            }
            const Field& was = one[at[b[row.b]].first];
            const std::string now = row.b == 0 ? "first" : "after " + m_two.path(two[row.b - 1]);
            add(ChangeKind::FieldMoved, m_two.path(f), &was.decl, &f.decl, now);
            field_pair(was, f);
        }
    }

    static void notes(const std::vector<Note>& one, const std::vector<Note>& two,
                      ChangeKind removed, ChangeKind added, ChangeKind changed,
                      std::vector<Change>& out) {
        if (one.empty() && two.empty())
            return;
        std::vector<std::string_view> a, b;
        for (const Note& n : one)
            a.push_back(n.key);
        for (const Note& n : two)
            b.push_back(n.key);
        for (const AlignedPair& row : align(diff_lines(a, b))) {
            if (row.kind == AlignedPair::Kind::Same)
                continue;
            if (row.kind == AlignedPair::Kind::Changed && changed != added) {
                out.push_back({changed,
                               {},
                               one[row.a].text,
                               two[row.b].text,
                               {},
                               one[row.a].line,
                               two[row.b].line});
                continue;
            }
            if (row.a != AlignedPair::npos)
                out.push_back({removed, {}, one[row.a].text, {}, {}, one[row.a].line, 0});
            if (row.b != AlignedPair::npos)
                out.push_back({added, {}, {}, two[row.b].text, {}, 0, two[row.b].line});
        }
    }

public:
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

TableChanges compare_tables(const Table& one, const Table& two) {
    TableChanges changes;
    changes.label = one.head.label;
    changes.line1 = one.head.line;
    changes.line2 = two.head.line;
    TableComparer(one, two, changes).run();
    return changes;
}

} // namespace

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
    for (std::size_t j = 0; j < two.tables.size(); ++j)
        index.emplace(two.tables[j].key, j);
    std::vector<bool> matched(two.tables.size(), false);

    for (const Table& t : one.tables) {
        const auto it = index.find(t.key);
        if (it == index.end()) {
            report.dropped.push_back({t.head.label, t.head.text, t.head.line});
            continue;
        }
        matched[it->second] = true;
        ++report.compared;
        TableChanges changes = compare_tables(t, two.tables[it->second]);
        if (!changes.changes.empty() || !changes.comments.empty())
            report.tables.push_back(std::move(changes));
    }
    for (std::size_t j = 0; j < two.tables.size(); ++j)
        if (!matched[j])
            report.added.push_back(
                {two.tables[j].head.label, two.tables[j].head.text, two.tables[j].head.line});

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
    std::unordered_map<std::string_view, std::size_t> index;
    index.reserve(tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i)
        index.emplace(tables[i].key, i);

    std::vector<bool> matched(tables.size(), false);
    std::vector<std::pair<std::size_t, TableSketch>> differing;
    ModuleSketch rest2;
    sketch_module(two, options, rest2, [&](TableSketch&& t) {
        const auto it = index.find(t.key);
        if (it == index.end()) {
            report.added.push_back({t.label, t.text, t.line});
            return;
        }
        matched[it->second] = true;
        ++report.compared;
        if (tables[it->second].signature != t.signature) {
            t.signature = {};
            differing.emplace_back(it->second, std::move(t));
        }
    });
    report.region1 = rest1.has_region;
    report.region2 = rest2.has_region;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        tables[i].signature = {};
        if (!matched[i])
            report.dropped.push_back({tables[i].label, tables[i].text, tables[i].line});
    }

    std::sort(differing.begin(), differing.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [i, sketch2] : differing) {
        TableChanges changes = compare_tables(parse_table(one, options, tables[i]),
                                              parse_table(two, options, sketch2));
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
