#include "Formula.h"

#include "FormulaNode.h"
#include "StructSetting.h"

#include <limits>

namespace HParser {
namespace {

// Every profile built from an import orders its settings by these walks.
template <typename Visit>
void forEachVariable(const FormulaNode *node, const Visit &visit)
{
    if (!node)
        return;
    if (const FormulaNodeVar *variable = node->asVariable()) {
        visit(variable);
    } else if (const FormulaNodeMathOp *operation = node->asOperation()) {
        forEachVariable(operation->left(), visit);
        forEachVariable(operation->right(), visit);
    }
}

} // namespace

Formula::Formula(const QString &text)
    : m_text(text)
{
}

Formula::~Formula() = default;

FormulaRelay *Formula::relay()
{
    if (!m_relay)
        m_relay = std::make_unique<FormulaRelay>();
    return m_relay.get();
}

void Formula::parse(const QList<StructSetting *> &settings)
{
    m_copiedRoot.reset();
    m_root = parseExpression(m_text, settings);
}

bool Formula::copyTree(const Formula *source, const QHash<const StructSetting *, StructSetting *> &settings)
{
    if (!source->m_root || source->m_text != m_text)
        return false;
    m_copiedRoot = source->m_root->copy(settings);
    return m_copiedRoot != nullptr;
}

void Formula::compileFromCopy()
{
    m_root = std::move(m_copiedRoot);
}

bool Formula::setText(const QString &text, const QList<StructSetting *> &settings)
{
    std::unique_ptr<FormulaNode> tree = parseExpression(text, settings);
    if (!tree) {
        // The previous text compiled against these settings before; compile it again.
        parse(settings);
        return false;
    }
    m_text = text;
    m_root = std::move(tree);
    return true;
}

double Formula::evaluate() const
{
    return m_root ? m_root->evaluate() : std::numeric_limits<double>::quiet_NaN();
}

bool Formula::namesOnlyKnownSettings() const
{
    bool allKnown = m_root != nullptr;
    forEachVariable(m_root.get(), [&](const FormulaNodeVar *variable) {
        allKnown = allKnown && variable->getSetting();
    });
    return allKnown;
}

void Formula::connectNodes()
{
    dropRelays();
    if (m_root)
        m_root->connectTo(this);
}

void Formula::relayChangesOf(StructSetting *setting)
{
    m_relays.push_back(QObject::connect(setting, &StructSetting::valueChanged, relay(), &FormulaRelay::memberSettingChanged));
}

void Formula::dropRelays()
{
    for (const QMetaObject::Connection &connection : m_relays)
        QObject::disconnect(connection);
    m_relays.clear();
}

bool Formula::membersAmong(const FormulaNode *node, const QStringList &displayNames)
{
    bool among = true;
    forEachVariable(node, [&](const FormulaNodeVar *variable) {
        among = among && (!variable->getSetting() || displayNames.contains(variable->getSetting()->displayName()));
    });
    return among;
}

QStringList Formula::getMemberDisplayNames(const FormulaNode *node)
{
    QStringList names;
    forEachVariable(node, [&](const FormulaNodeVar *variable) {
        if (variable->getSetting())
            names << variable->getSetting()->displayName();
    });
    return names;
}

} // namespace HParser
