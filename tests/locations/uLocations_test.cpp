#include "locations/uLocations.h"

#include <gtest/gtest.h>

#include "convert/uFormats.h"
#include "core/uUtils.h"
#include "httpserver.h"
#include "platform/uXml.h"
#include "testing.h"

TEST(Locations, PrefixesMatchInAnyLetterCase)
{
    EXPECT_TRUE(IsMobileLocation("mobile://\\Storage Card\\a.ov2"));
    EXPECT_EQ(StripMobilePrefix("mobile://\\Storage Card\\a.ov2"), "\\Storage Card\\a.ov2");
    EXPECT_EQ(StripHttpPrefix("Http://poi.example/a"), "poi.example/a");
    EXPECT_FALSE(IsMobileLocation("MOBILE:/\\a.ov2"));

    EXPECT_FALSE(IsHttpLocation("https://poi.example/a.xml")) << "secure addresses are neither";
    EXPECT_FALSE(IsFileLocation("https://poi.example/a.xml"));
    EXPECT_EQ(StripLocationPrefixes("FILE://MOBILE://HTTP://x"), "x") << "each once, in order";
    EXPECT_EQ(StripLocationPrefixes("HTTP://FILE://x"), "FILE://x");
}

TEST(Locations, AddressesShownWithoutCredentialsOrQuery)
{
    EXPECT_EQ(UrlForDisplay("http://bob:s3cret@poi.example/dir/a.xml?user=bob&pw=x@y"),
        "http://poi.example/dir/a.xml");
    EXPECT_EQ(UrlForDisplay("bob@poi.example/a"), "poi.example/a") << "no scheme";
    EXPECT_EQ(UrlForDisplay("http://poi.example/a@b.ov2"), "http://poi.example/a@b.ov2");
    const QString shown = UrlForDisplay("http://poi.example/" + QString(5000, 'a'));
    EXPECT_EQ(shown.size(), 200) << "cut, however long the address";
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_EQ(LocationScheme("ftp://a://b"), "ftp://");
    EXPECT_EQ(LocationScheme("/home/a.ov2"), "");

    EXPECT_EQ(UrlFileExt("http://poi.example/a.b/c.xml?name=x.ov2"), ".xml");
    EXPECT_EQ(UrlFileExt("http://poi.example/a.b/list"), "");
}

TEST(Locations, LocalCopiesAreNamedAfterTheAddress)
{
    EXPECT_EQ(SafeFileName("http://poi.example/a b/\"*:<>?\\|\u00e9.xml"),
        "poi.example_a b_________\u00e9.xml")
        << "only the nine characters change";
    TEnvironment home("MARIVEL_HOME", "/opt/marivel-home");
    EXPECT_EQ(ApplicationDir(), "/opt/marivel-home/");
    EXPECT_EQ(
        LocalCopyName("https://poi.example/i.xml"), "/opt/marivel-home/https___poi.example_i.xml");
    EXPECT_EQ(LocalCopyName("HTTP://poi.example/i.xml"), "/opt/marivel-home/poi.example_i.xml");
    EXPECT_EQ(LocalCopyName("file:///data/i.xml"), "/data/i.xml");
    // Credentials and keys stay out of file names, and addresses that differ only there
    // still get copies of their own.
    const QString keyed = LocalCopyName("http://bob:s3cret@poi.example/i.xml?token=k3y");
    EXPECT_TRUE(keyed.startsWith("/opt/marivel-home/poi.example_i.xml~")) << keyed.toStdString();
    EXPECT_FALSE(keyed.contains("s3cret") || keyed.contains("k3y") || keyed.contains("bob"));
    EXPECT_NE(keyed, LocalCopyName("http://poi.example/i.xml?token=other"));
    EXPECT_LT(LocalCopyName("http://poi.example/" + QString(5000, 'a')).size(), 240);

    EXPECT_EQ(ExcludeTrailingBackslashExceptRoot("\\My Documents\\"), "\\My Documents");
    EXPECT_EQ(ExcludeTrailingBackslashExceptRoot("\\"), "\\");
}

TEST(Locations, LocalPathsAreSpelledOneWay)
{
    QTemporaryDir dir;
    const QString real = QFileInfo(dir.path()).canonicalFilePath();
    QDir(real).mkdir("poi");
    QFile(real + "/poi/a.ov2").open(QIODevice::WriteOnly);
    QFile::link(real + "/poi", real + "/link");
    const QString a = real + "/poi/a.ov2";

    EXPECT_EQ(NormalizedLocation(a), a);
    EXPECT_EQ(NormalizedLocation("FILE://" + a), a) << "the file prefix is dropped";
    EXPECT_EQ(NormalizedLocation("file://" + real + "/poi/../poi/./a.ov2"), a);
    EXPECT_EQ(NormalizedLocation(real + "/link/a.ov2"), a) << "links resolved";
    EXPECT_EQ(NormalizedLocation("../poi/a.ov2", real + "/link/"), a) << "relative to the base";
    EXPECT_EQ(NormalizedLocation(real + "/link/new.ov2"), real + "/poi/new.ov2")
        << "a file still to be made, in a folder reached through a link";
    EXPECT_EQ(NormalizedLocation("/no/such/../dir/b.ov2"), "/no/dir/b.ov2");

    for (const QString kept :
        { "MOBILE://\\My Documents\\..\\a.ov2", "http://x/../a.gpx", "https://x/a.gpx", "" })
        EXPECT_EQ(NormalizedLocation(kept), kept) << "device and web locations stay as they are";
}

TEST(Locations, LocalTextIsWrittenAndReadInCrLfLinesDeviceFilesUnchanged)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.asc");
    SaveTextToLocation("a\nb\rc\r\n", file);
    EXPECT_EQ(LoadTextFromLocation(file), "a\r\nb\r\nc\r\n");
    EXPECT_TRUE(LocationExists(file));
    EXPECT_FALSE(LocationExists(dir.path())) << "a folder is no file";

    SaveStreamToLocation("FILE://" + file, TMemoryStream(std::string("raw\nbytes")));
    EXPECT_EQ(FileBytes(file), "raw\nbytes") << "streams are saved unchanged";

    // A device's files move unchanged, text too.
    TTempDevice device;
    device.Put("My Documents/a.asc", "");
    SaveTextToLocation("a\nb", "MOBILE://\\My Documents\\a.asc");
    EXPECT_EQ(device.Get("My Documents/a.asc"), "a\nb");
    EXPECT_EQ(LoadTextFromLocation("MOBILE://\\My Documents\\a.asc"), "a\nb");

    SaveStreamToLocation("MOBILE://\\b.ov2", TMemoryStream(std::string("\0\1", 2)));
    EXPECT_EQ(device.Get("b.ov2"), std::string("\0\1", 2));
}

TEST(Locations, XmlDocumentsAreKeptAsLocalCopies)
{
    QTemporaryDir parent;
    const QString home = parent.filePath("home");
    TEnvironment homeDir("MARIVEL_HOME", home);
    THttpTestServer server;
    THttpTestServer::TResponse& index = server.Serve("/index.xml", "<pois><poi/></pois>");
    index.Headers = "Last-Modified: Wed, 21 Oct 2015 07:28:00 GMT\r\n";

    const QString url = server.Url("/index.xml");
    EXPECT_EQ(LoadXmlDocument(url, false).DocumentElement().Name(), "pois");
    const QFileInfo copy(LocalCopyName(url));
    ASSERT_TRUE(copy.isFile());
    for (const QFileInfo& own : { copy, QFileInfo(home) })
        EXPECT_FALSE(own.permissions() & (QFile::ReadGroup | QFile::ReadOther))
            << "what a site sent for the user's account is the user's alone";
    EXPECT_EQ(copy.lastModified().toUTC(), QDateTime(QDate(2015, 10, 21), QTime(7, 28), Qt::UTC));
}

TEST(FileExtensions, AnotherExtensionThanTheFormatsIsShown)
{
    TBuiltInFormats formats;
    TScriptedPrompt prompt;
    bool ok = true;
    CheckFileExtension("/data/no-extension", 1, ok, prompt);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(prompt.Shown.isEmpty());
    CheckFileExtension("/data/a.asc", 1, ok, prompt);
    EXPECT_FALSE(ok);
    EXPECT_EQ(prompt.Shown,
        QStringList {
            "The extension \".asc\" of the file name does not match the chosen file type." });
    CheckFileExtension("/data/a.ov2", 1, ok, prompt);
    EXPECT_FALSE(ok) << "a matching name leaves the flag as it was";
}
