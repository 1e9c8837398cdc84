#include "Formula.h"

#include "FormulaNode.h"

#include <limits>

namespace HParser {

Formula::Formula(const QString &text, QObject *parent) : QObject(parent), m_text(text) {}
Formula::~Formula() = default;
void Formula::parse(const QList<StructSetting *> &) {}
bool Formula::setText(const QString &, const QList<StructSetting *> &) { return false; }
double Formula::evaluate() const { return std::numeric_limits<double>::quiet_NaN(); }
bool Formula::namesOnlyKnownSettings() const { return false; }
void Formula::connectNodes() {}
QStringList Formula::getMemberDisplayNames(const FormulaNode *) { return {}; }
std::unique_ptr<FormulaNode> Formula::parseExpression(const QString &, const QList<StructSetting *> &) { return nullptr; }
void Formula::on_memberSettingValueChanged() { emit memberSettingChanged(); }

} // namespace HParser
