#include "UtilityTestSupport.h"

#include "resource.h"

#include <gtest/gtest.h>

#include <QFile>

QByteArray hex(const char* spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

namespace
{

// Every utility test sees the program's string table and pictures, as the
// program entry installs them.
class ResourcesEnvironment : public ::testing::Environment
{
  public:
    void SetUp() override { mfc::AfxSetResourceHandle(&PellwickResources()); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new ResourcesEnvironment);

} // namespace
