/*
 * Keeps an arithmetic text with its compiled tree, evaluates it and passes on value changes of the
 * settings the tree names. The tree comes from parsing or, in two steps, from copyTree() and then
 * compileFromCopy(). Connections are made from the tree as it stands when connectNodes() runs, so
 * replacing the tree calls for another connectNodes().
 */
#include "Formula.h"

#include "FormulaNode.h"
#include "StructSetting.h"

#include <QMetaMethod>

#include <limits>

namespace HParser {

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
    m_copiedTree = FormulaTree();
    m_tree = FormulaTree(parseExpression(m_text, settings));
}

bool Formula::copyTree(const Formula *source, const SettingCopies &settings)
{
    // The texts must be equal, or the tree would compute something other than m_text says.
    if (!source->m_tree || source->m_text != m_text)
        return false;
    m_copiedTree = source->m_tree.copy(settings);
    return bool(m_copiedTree);
}

void Formula::compileFromCopy()
{
    m_tree = std::move(m_copiedTree);
}

bool Formula::setText(const QString &text, const QList<StructSetting *> &settings)
{
    // Parsed into a local first, so that a failure leaves m_text as it was.
    std::unique_ptr<FormulaNode> tree = parseExpression(text, settings);
    if (!tree) {
        // The previous text compiled against these settings before; compile it again.
        parse(settings);
        return false;
    }
    m_text = text;
    m_tree = FormulaTree(std::move(tree));
    return true;
}

double Formula::evaluate() const
{
    return m_tree ? m_tree.root()->evaluate() : std::numeric_limits<double>::quiet_NaN();
}

bool Formula::namesOnlyKnownSettings() const
{
    // Without a tree no variable is visited and the answer stays false; a tree of numbers only
    // stays true.
    bool allKnown = bool(m_tree);
    FormulaNode::forEachVariable(m_tree.root(), [&](const FormulaNodeVar *variable) {
        allKnown = allKnown && variable->getSetting();
    });
    return allKnown;
}

void Formula::connectNodes()
{
    dropRelays();
    if (m_tree)
        m_tree.root()->connectTo(this);
}

void Formula::relayChangesOf(StructSetting *setting)
{
    // By method index: a connection of member pointers allocates a slot object each time.
    static const int valueChanged = QMetaMethod::fromSignal(&StructSetting::valueChanged).methodIndex();
    static const int memberSettingChanged =
        QMetaMethod::fromSignal(&FormulaRelay::memberSettingChanged).methodIndex();
    // Connecting by index checks no argument types; the relaying signal takes none, so it fits.
    // The handle is kept because dropRelays() cuts only the connections listed here.
    m_relays.append(QMetaObject::connect(setting, valueChanged, relay(), memberSettingChanged));
}

void Formula::dropRelays()
{
    for (const QMetaObject::Connection &connection : m_relays)
        QObject::disconnect(connection);
    m_relays.clear();
}

bool Formula::membersAmong(const FormulaNode *node, const QStringList &displayNames)
{
    // Variables without a setting are passed over, so a subtree that names no setting counts as
    // among any list.
    bool among = true;
    FormulaNode::forEachVariable(node, [&](const FormulaNodeVar *variable) {
        among = among && (!variable->getSetting() || displayNames.contains(variable->getSetting()->displayName()));
    });
    return among;
}

QStringList Formula::getMemberDisplayNames(const FormulaNode *node)
{
    QStringList names;
    FormulaNode::forEachVariable(node, [&](const FormulaNodeVar *variable) {
        if (variable->getSetting())
            names << variable->getSetting()->displayName();
    });
    return names;
}

} // namespace HParser
