#include "framework/RegEx.h"

#include <QRegularExpression>

#include <map>

namespace fw {

namespace {

// Compiling a pattern costs far more than a search, and the program makes a new searcher for
// every row it adds: without the cache a folder of 100,000 files takes seconds longer to add.
// Compiled patterns are shared, which QRegularExpression makes cheap to copy.
QRegularExpression Compiled(const std::string& pattern) {
    static std::map<std::string, QRegularExpression> cache;
    if (const auto it = cache.find(pattern); it != cache.end()) {
        return it->second;
    }
    if (cache.size() > 64) {
        cache.clear();
    }
    QRegularExpression compiled(QString::fromStdString(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    compiled.optimize();
    cache.emplace(pattern, compiled);
    return compiled;
}

}  // namespace

struct RegEx::Impl {
    QString subject;
    // Where the next search starts, in UTF-16 code units.
    qsizetype position = 0;
    bool haveSubject = false;
};

RegEx::RegEx() : impl_(std::make_unique<Impl>()) {}
RegEx::~RegEx() = default;

std::shared_ptr<RegExMatch> RegEx::Search(const std::string& text) {
    impl_->subject = QString::fromStdString(text);
    impl_->position = 0;
    impl_->haveSubject = true;
    return Search();
}

std::shared_ptr<RegExMatch> RegEx::Search() {
    Impl& d = *impl_;
    if (!d.haveSubject || d.position > d.subject.size()) {
        return nullptr;
    }
    const QRegularExpression compiled = Compiled(SearchPattern);
    if (!compiled.isValid()) {
        return nullptr;
    }
    const QRegularExpressionMatch m = compiled.match(d.subject, d.position);
    if (!m.hasMatch()) {
        d.position = d.subject.size() + 1;
        return nullptr;
    }
    // An empty match moves on by one, so that a continued search always progresses.
    d.position = m.capturedEnd() > m.capturedStart() ? m.capturedEnd() : m.capturedEnd() + 1;
    return std::make_shared<RegExMatch>(m.captured(0).toStdString());
}

}  // namespace fw
