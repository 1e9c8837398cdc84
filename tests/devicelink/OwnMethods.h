#pragma once

#include <QByteArrayList>
#include <QMetaMethod>
#include <QMetaObject>

// The signatures of a class's own signals and slots, in meta-object index order.
inline QByteArrayList ownMethods(const QMetaObject &metaObject)
{
    QByteArrayList methods;
    for (int i = metaObject.methodOffset(); i < metaObject.methodCount(); ++i)
        methods.append(metaObject.method(i).methodSignature());
    return methods;
}
