#pragma once

#include "FormulaNode.h"

#include <memory>

namespace HParser {

// A compiled formula tree as a formula holds it. A tree that names no setting never
// changes, so copies of its struct share it instead of copying it node by node;
// a tree that names settings is the formula's own.
class FormulaTree
{
public:
    FormulaTree() = default;
    explicit FormulaTree(std::unique_ptr<FormulaNode> root);

    const FormulaNode *root() const { return m_own ? m_own.get() : m_shared.get(); }
    explicit operator bool() const { return root() != nullptr; }

    // The same tree over the mapped settings; none when it names a setting the map lacks.
    FormulaTree copy(const SettingCopies &settings) const;

private:
    std::unique_ptr<FormulaNode> m_own;
    std::shared_ptr<const FormulaNode> m_shared;
};

} // namespace HParser
