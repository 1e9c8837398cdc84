#include "FormulaTree.h"

namespace HParser {
namespace {

bool holdsVariable(const FormulaNode *node)
{
    bool holds = false;
    FormulaNode::forEachVariable(node, [&holds](const FormulaNodeVar *) { holds = true; });
    return holds;
}

} // namespace

FormulaTree::FormulaTree(std::unique_ptr<FormulaNode> root)
{
    // A variable that names no setting is kept as well: copying such a tree fails, as it always did.
    if (root && !holdsVariable(root.get()))
        m_shared = std::move(root);
    else
        m_own = std::move(root);
}

FormulaTree FormulaTree::copy(const SettingCopies &settings) const
{
    FormulaTree copied;
    if (m_shared)
        copied.m_shared = m_shared;
    else if (m_own)
        copied.m_own = m_own->copy(settings);
    return copied;
}

} // namespace HParser
