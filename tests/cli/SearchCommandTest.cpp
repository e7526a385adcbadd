#include "support/CliRunner.h"
#include "support/Mp3Fixtures.h"
#include "support/LocalCatalogue.h"
#include "support/StatusRecorder.h"
#include "support/TemporaryCatalogue.h"
#include "support/TestFiles.h"
#include "support/TestPaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

QJsonArray albumsOf(const CliResult &run)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    return document.array();
}

// The peak resident size of every program run so far (the largest of them) stays under 256 MiB.
void expectProgramsPeakUnder256MiB()
{
#if !defined(__SANITIZE_ADDRESS__) // the sanitizer's own bookkeeping dominates there
    rusage children{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(children.ru_maxrss, 256 * 1024) << "peak resident KiB";
#endif
}

// A lookup answer of some 3 MB: 50,000 credited names, a 5,000-character title and 1,000
// tracks without a credit of their own, which take the release's.
QByteArray hostileRelease(const QString &id)
{
    QByteArray credit, tracks;
    for (int i = 0; i < 50'000; ++i)
        credit += "<name-credit joinphrase=\", \"><name>Artist " + QByteArray::number(i) + "</name></name-credit>";
    for (int i = 1; i <= 1000; ++i)
        tracks += "<track><position>" + QByteArray::number(i) + "</position><recording><title>Song</title></recording></track>";
    return "<metadata xmlns=\"http://musicbrainz.org/ns/mmd-2.0#\"><release id=\"" + id.toUtf8() + "\"><title>"
           + QByteArray(5000, 'T') + "</title><artist-credit>" + credit + "</artist-credit><medium-list><medium><track-list>"
           + tracks + "</track-list></medium></medium-list></release></metadata>";
}

} // namespace

TEST(SearchCommand, PrintsTheAlbumsAsJsonAndSaysWhyASearchFailed)
{
    LocalCatalogue service(sourceDir() + QStringLiteral("/data/catalogue"));
    ASSERT_TRUE(service.isRunning());
    const CliResult run = runCliAgainstService({"search", "Northern", "Lights"}, service.environment());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errLines(), entryStatusLines(9));
    const QJsonArray albums = albumsOf(run);
    ASSERT_EQ(albums.size(), 9);
    // The search tests read every field; here the storefront's album comes through whole, in UTF-8.
    const QJsonObject first = albums[0].toObject();
    EXPECT_EQ((QJsonArray{first[u"albumName"], first[u"asinNumber"], first[u"cover"], first[u"trackList"][2][u"title"]}),
              (QJsonArray{"Northern Lights", "B0TW000001", QJsonObject{{"width", 300}, {"height", 300}},
                          QStringLiteral("Tromsø Harbour")}));
    EXPECT_TRUE(first[u"coverUrl"].toString().startsWith(service.baseUrl() + QStringLiteral("/images/")));

    // Nothing found is no failure; a failed search says why on its last line and exits 1.
    const QList<std::tuple<QStringList, QStringList, int, QStringList>> cases{
        {{"search", "Unknown"}, {}, 0, {}},
        {{"search", "--store=uk", "Blue"}, {}, 1, {"Search failed: \"uk\" is not a storefront; choose de, com, co.uk, fr or musicbrainz."}},
        {{"search", "Northern Lights"}, {"TAGWRIGHT_HOST_DE=127.0.0.1:1"}, 1,
         {"Search failed: could not connect to 127.0.0.1:1 (connection refused)."}}};
    for (const auto &[arguments, environment, exitCode, errLines] : cases) {
        const CliResult searched = runCliAgainstService(arguments, service.environment() + environment);
        EXPECT_EQ(searched.exitCode, exitCode) << arguments.join(u' ').toStdString();
        EXPECT_EQ(searched.errLines(), errLines);
        EXPECT_TRUE(albumsOf(searched).isEmpty());
    }
}

TEST(SearchCommand, MemoryStaysBoundedWhateverTheAnswerSays)
{
    TemporaryCatalogue catalogue;
    catalogue.addImage(QStringLiteral("huge.png"), encodedPicture(5000, 5000, "PNG"));
    QStringList covered, many{QStringLiteral("<Item><Tracks><Disc>%1</Disc></Tracks></Item>")
                                  .arg(QStringLiteral("<Track>Song</Track>").repeated(135'000))};
    for (int i = 0; i < 13; ++i)
        covered.append(itemElement(QString::number(i), QStringLiteral("{{base}}/images/huge.png?%1").arg(i)));
    for (int i = 1; i < 5000; ++i)
        many.append(itemElement(QString::number(i)));
    // Ten items a page at most: the thirteen covers come on two pages.
    catalogue.addPage(QStringLiteral("covers"), 1, itemSearchAnswer(covered.mid(0, 10), QStringLiteral("2")));
    catalogue.addPage(QStringLiteral("covers"), 2, itemSearchAnswer(covered.mid(10), QStringLiteral("2")));
    catalogue.addPage(QStringLiteral("many"), 1, itemSearchAnswer(many));
    LocalCatalogue service(catalogue.path());
    ASSERT_TRUE(service.isRunning());

    // Covers scaled down, items past the tenth and tracks past the thousandth left out.
    const CliResult covers = runCliAgainstService({"search", "covers"}, service.environment());
    EXPECT_EQ(albumsOf(covers).size(), 13) << covers.err.toStdString();
    EXPECT_EQ(albumsOf(covers)[12][u"cover"], (QJsonObject{{"width", 1000}, {"height", 1000}}));
    const QJsonArray found = albumsOf(runCliAgainstService({"search", "many"}, service.environment()));
    ASSERT_EQ(found.size(), 10);
    EXPECT_EQ(found[0][u"numberOfTracks"], 1000);
    expectProgramsPeakUnder256MiB();
}

TEST(SearchCommand, AlbumAsksOnlyForReleaseIdsAndBoundsWhatAnAnswerSays)
{
    const QString id = QStringLiteral("33333333-3333-3333-3333-333333333333");
    TemporaryCatalogue catalogue;
    catalogue.addFile(QStringLiteral("musicbrainz/release/%1.xml").arg(id), hostileRelease(id));
    LocalCatalogue service(catalogue.path());
    ASSERT_TRUE(service.isRunning());
    for (const char *bad : {"..", ".", ""}) {
        const CliResult refused = runCliAgainstService({"album", "--store", "musicbrainz", bad}, service.environment());
        EXPECT_TRUE(refused.exitCode == 1 && refused.err.contains(QStringLiteral("not a MusicBrainz release id: \"%1\"").arg(bad).toUtf8()))
            << refused.err.toStdString();
    }
    EXPECT_TRUE(service.logLines().isEmpty());

    const CliResult hostile = runCliAgainstService({"album", id}, service.environment());
    EXPECT_EQ(hostile.exitCode, 0);
    EXPECT_EQ(hostile.errLines().filter(QStringLiteral("were cut")),
              QStringList(QStringLiteral("Texts in the answer from %1 were cut: a credit keeps 50 names, a title, name or "
                                         "credit 1000 characters.").arg(service.host())));
    const QJsonObject album = albumsOf(hostile)[0].toObject();
    const QString credit = album[u"artistName"].toString();
    EXPECT_TRUE(credit.startsWith(QStringLiteral("Artist 0, Artist 1, ")) && credit.endsWith(QStringLiteral(", Artist 49")));
    EXPECT_EQ(album[u"albumName"].toString(), QString(1000, u'T'));
    const QJsonArray tracks = album[u"trackList"].toArray();
    ASSERT_EQ(tracks.size(), 1000);
    EXPECT_EQ(tracks[999][u"artist"].toString(), credit);
    expectProgramsPeakUnder256MiB();
}

TEST(SearchCommand, TagWritesNoDamagedCoverAndSaysSo)
{
    TemporaryCatalogue catalogue;
    catalogue.addImage(QStringLiteral("cut.jpg"), encodedPicture(300, 200, "JPEG").chopped(100));
    LocalCatalogue service(catalogue.path());
    ASSERT_TRUE(service.isRunning());
    QTemporaryDir files;
    const QString cutUrl = service.baseUrl() + QStringLiteral("/images/cut.jpg");
    // The coverUrl, the exit status and what standard error says of the cover.
    const QList<std::tuple<QString, int, QString>> cases{
        {cutUrl, 0, QStringLiteral("tagwright-cli tag: the cover at %1 is damaged (it ends early); no cover written").arg(cutUrl)},
        {QString(), 0, QString()},
        {QStringLiteral("http://user:secret@127.0.0.1:1/x.jpg"), 2, QStringLiteral("the cover at http://127.0.0.1:1/x.jpg could not be had")},
    };
    for (const auto &[url, exitCode, said] : cases) {
        const QString song = files.filePath(QString::number(qHash(url)) + ".mp3");
        ASSERT_TRUE(writeBytes(files.filePath("album.json"), QJsonDocument(QJsonObject{{"albumName", "A"}, {"coverUrl", url}}).toJson())
                    && Mp3Fixtures::writeMp3(song));
        const CliResult tagged = runCliAgainstService({"tag", "--album", files.filePath("album.json"), song}, service.environment());
        EXPECT_EQ(tagged.exitCode, exitCode) << tagged.err.toStdString();
        EXPECT_TRUE(tagged.err.contains(said.toUtf8()) && !tagged.err.contains("secret")) << tagged.err.toStdString();
        const QJsonObject tags = QJsonDocument::fromJson(runCliAgainstService({"read", song}).out).array()[0].toObject();
        EXPECT_EQ(tags.contains(u"Album") && !tags.contains(u"Cover"), exitCode == 0);
    }
}

TEST(SearchCommand, ExplainsItsUsage)
{
    for (const QStringList &wrong : {QStringList{"search", "--store", "fr"}, {"search", "--shop", "x"}, {"search", "--store"}})
        EXPECT_EQ(runCliAgainstService(wrong).exitCode, 2) << wrong.join(u' ').toStdString();
    const CliResult help = runCliAgainstService({"search", "--help"});
    EXPECT_TRUE(help.exitCode == 0 && help.out.contains("search [--store de|com|co.uk|fr|musicbrainz] KEYWORDS...") && help.out.contains("TAGWRIGHT_HOST_DE"));
    EXPECT_TRUE(runCliAgainstService({"--version"}).out.startsWith("tagwright-cli ") && runCliAgainstService({"tag", "--help"}).out.contains("--album FILE|-"));
}

TEST(SearchCommand, FindsAndLooksUpMusicBrainzReleasesAndTagsWithTheirCover)
{
    LocalCatalogue service(sourceDir() + QStringLiteral("/data/catalogue"));
    ASSERT_TRUE(service.isRunning());
    const QJsonValue null = QJsonValue::Null;
    const CliResult found = runCliAgainstService({"search", "--store", "musicbrainz", "Northern", "Lights"}, service.environment());
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_EQ(found.errLines(), entryStatusLines(6));
    ASSERT_EQ(albumsOf(found).size(), 6);
    // Field by field the MusicBrainz tests check what a search reads; here, that its identifiers come through.
    const QJsonObject first = albumsOf(found)[0].toObject();
    EXPECT_EQ((QJsonArray{first[u"albumName"], first[u"id"], first[u"trackList"]}),
              (QJsonArray{"Northern Lights", "1649079c-3a3f-5dc9-8022-965703279c25", null}));

    const QString live = QStringLiteral("9f37fa98-207b-5baa-9d15-649002145e97"); // on two discs
    const CliResult lookedUp = runCliAgainstService({"album", "--store", "musicbrainz", live}, service.environment());
    EXPECT_EQ(lookedUp.exitCode, 0) << lookedUp.err.toStdString();
    ASSERT_EQ(albumsOf(lookedUp).size(), 1);
    const QJsonObject album = albumsOf(lookedUp)[0].toObject();
    EXPECT_EQ((QJsonArray{album[u"id"], album[u"genre"], album[u"numberOfDiscs"], album[u"cover"], album[u"coverUrl"]}),
              (QJsonArray{live, "singer-songwriter", 2, QJsonObject{{"width", 300}, {"height", 300}},
                          QStringLiteral("%1/release/%2/front-500").arg(service.baseUrl(), live)}));
    const QJsonArray tracks = album[u"trackList"].toArray();
    ASSERT_EQ(tracks.size(), 11);
    EXPECT_EQ((QJsonArray{tracks[6][u"title"], tracks[6][u"discNumber"], tracks[6][u"trackNumber"], tracks[6][u"length"]}),
              (QJsonArray{"Lanterns", 2, 1, 268800}));

    // Tagging with the album fetches the cover its coverUrl names.
    QTemporaryDir files;
    ASSERT_TRUE(writeBytes(files.filePath("album.json"), lookedUp.out) && Mp3Fixtures::writeMp3(files.filePath("1.mp3")));
    EXPECT_EQ(runCliAgainstService({"tag", "--album", files.filePath("album.json"), files.filePath("1.mp3")}, service.environment()).exitCode, 0);
    const QJsonObject tags =
        QJsonDocument::fromJson(runCliAgainstService({"read", files.filePath("1.mp3")}).out).array()[0].toObject();
    EXPECT_EQ((QJsonArray{tags[u"Title"], tags[u"Cover"]}), (QJsonArray{"Intro: Doors Open", QJsonObject{{"width", 300}, {"height", 300}}}));

    const CliResult unknown = runCliAgainstService({"album", "00000000-0000-0000-0000-000000000000"}, service.environment());
    EXPECT_TRUE(unknown.exitCode == 1 && unknown.err.contains("knows no release with the id")) << unknown.err.toStdString();
}
