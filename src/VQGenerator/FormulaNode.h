#pragma once

#include <QList>
#include <QString>
#include <QVarLengthArray>
#include <QtGlobal>

#include <memory>

namespace HParser {

class Formula;
class FormulaNodeMathOp;
class FormulaNodeVar;
class StructSetting;

// The settings of a struct and of its copy, the one to the other by position: a copy
// lists its settings in its source's order. No table of its own to build per copy;
// the lists are shared, not copied.
class SettingCopies
{
public:
    SettingCopies(QList<StructSetting *> sources, QList<StructSetting *> copies);

    // The copy of a source setting; none for a setting that is not among the sources.
    StructSetting *value(const StructSetting *source) const;

private:
    const QList<StructSetting *> m_sources;
    const QList<StructSetting *> m_copies;
};

// One node of a compiled formula tree. A node and its subtree belong to the
// formula (or operation node) that holds it. Plain objects: every profile copies
// the trees that name settings, and nothing watches a node.
class FormulaNode
{
public:
    FormulaNode() = default;
    virtual ~FormulaNode() = default;
    Q_DISABLE_COPY(FormulaNode)

    virtual double evaluate() const = 0;
    // "Num", "MathOp" or "NodeVar".
    virtual QString typeName() const = 0;
    // Makes `formula` relay value changes of every setting this subtree names.
    virtual void connectTo(Formula *formula) const = 0;
    // The same subtree over the mapped settings; none when it names a setting the map lacks.
    virtual std::unique_ptr<FormulaNode> copy(const SettingCopies &settings) const = 0;
    // This node as a variable or an operation, or none; cheaper than a cast on every walk.
    virtual const FormulaNodeVar *asVariable() const { return nullptr; }
    virtual const FormulaNodeMathOp *asOperation() const { return nullptr; }

    // Every node of a subtree, each operation after its left and then its right operand.
    // Tree walks go through this list rather than recursing: a long formula nests
    // thousands deep, deeper than the call stack holds.
    using Nodes = QVarLengthArray<const FormulaNode *, 16>;
    static Nodes postOrder(const FormulaNode *root);

    // Calls `visit` with every variable node of a subtree, left to right.
    template <typename Visit>
    static void forEachVariable(const FormulaNode *root, const Visit &visit)
    {
        if (!root)
            return;
        for (const FormulaNode *node : postOrder(root)) {
            if (const FormulaNodeVar *variable = node->asVariable())
                visit(variable);
        }
    }
};

class FormulaNodeNum : public FormulaNode
{
public:
    explicit FormulaNodeNum(double value);

    double evaluate() const override;
    QString typeName() const override;
    void connectTo(Formula *formula) const override;
    std::unique_ptr<FormulaNode> copy(const SettingCopies &settings) const override;

    double value() const { return m_value; }

private:
    double m_value;
};

class FormulaNodeMathOp : public FormulaNode
{
public:
    enum Operation { Add = 0, Subtract = 1, Multiply = 2, Divide = 3 };

    FormulaNodeMathOp();
    ~FormulaNodeMathOp() override;

    double evaluate() const override;
    QString typeName() const override;
    void connectTo(Formula *formula) const override;
    std::unique_ptr<FormulaNode> copy(const SettingCopies &settings) const override;
    const FormulaNodeMathOp *asOperation() const override { return this; }

    // '+', '-', '*' or '/'; any other character leaves the operation unchanged.
    void setOperator(QChar character);
    int operation() const { return m_operation; }

    // The node takes ownership of its operands.
    void setLeft(std::unique_ptr<FormulaNode> node);
    void setRight(std::unique_ptr<FormulaNode> node);
    FormulaNode *left() const { return m_left.get(); }
    FormulaNode *right() const { return m_right.get(); }

private:
    double apply(double left, double right) const;

    int m_operation = Add;
    std::unique_ptr<FormulaNode> m_left;
    std::unique_ptr<FormulaNode> m_right;
};

class FormulaNodeVar : public FormulaNode
{
public:
    explicit FormulaNodeVar(StructSetting *setting = nullptr);

    // The setting's text value read as a number (0 if it is no number);
    // not-a-number when the node names no setting.
    double evaluate() const override;
    QString typeName() const override;
    void connectTo(Formula *formula) const override;
    std::unique_ptr<FormulaNode> copy(const SettingCopies &settings) const override;
    const FormulaNodeVar *asVariable() const override { return this; }

    void setSetting(StructSetting *setting) { m_setting = setting; }
    StructSetting *getSetting() const { return m_setting; }

private:
    StructSetting *m_setting;
};

} // namespace HParser
