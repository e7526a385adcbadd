#include "search/HttpFetcher.h"
#include "search/storefront/SearchEngine.h"
#include "support/LocalCatalogue.h"
#include "support/TemporaryCatalogue.h"

#include <QDir>
#include <QFile>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>


namespace {

const QByteArray page = itemSearchAnswer({QStringLiteral("<Item><ASIN>B000000001</ASIN></Item>")});

// http://HOST/onca/soap?... for page 1 of the keywords, with one parameter changed (or removed
// by a null value), signed over the host with the secret.
QString signedUrl(const QString &host, const QString &keywords, const QString &secret, const QString &key = {},
                  const QString &value = {}, const QString &signedHost = {})
{
    QMap<QString, QString> parameters{
        {"AWSAccessKeyId", ServiceConfig::placeholderAccessKey}, {"ItemPage", "1"}, {"Keywords", keywords},
        {"Operation", "ItemSearch"}, {"ResponseGroup", "Large"}, {"SearchIndex", "Music"},
        {"Service", "AWSECommerceService"}, {"Timestamp", SearchEngine::utcTimestamp()}};
    if (!key.isEmpty())
        value.isNull() ? void(parameters.remove(key)) : void(parameters.insert(key, value));
    const QString query = SearchEngine::queryStringForParameterDictionary(parameters);
    const QString toSign = SearchEngine::signatureInputForQueryString(query, signedHost.isEmpty() ? host : signedHost);
    return QStringLiteral("http://%1/onca/soap?%2&Signature=%3").arg(host, query, SearchEngine::makeSignature(secret, toSign.toUtf8()));
}

// The HTTP status and the error code of an answer; "" for a page of results.
std::pair<long, std::string> verdictOf(const FetchResult &answer)
{
    pugi::xml_document document;
    document.load_buffer(answer.body.constData(), size_t(answer.body.size()));
    return {answer.httpStatus, document.select_node("//*[local-name()='Error']/*[local-name()='Code']").node().text().get()};
}

const QString release = QStringLiteral("0f3a9c2e-5b7d-4e21-9a6c-3d8e1f0b7a42");
const QString unknownRelease = QStringLiteral("9b1d7e40-2c6a-4f38-8e5d-a17c03f4b629");
const QString lookup = QStringLiteral("/ws/2/release/") + release, cover = QStringLiteral("/release/") + release + "/front-500";
const QString agent = QStringLiteral("Tagwright/1.0 ( https://example.org/tagwright )");

struct Answer {
    long status = 0;
    QByteArray head, body;  // head: the header lines as received
};

size_t keep(char *data, size_t one, size_t count, void *bytes)
{
    static_cast<QByteArray *>(bytes)->append(data, qsizetype(one * count));
    return one * count;
}

// One GET without following redirects, so that a redirect itself can be checked.
Answer get(const QString &url, const QString &userAgent = agent)
{
    Answer answer;
    CURL *curl = curl_easy_init();
    const QByteArray address = url.toUtf8(), agentBytes = userAgent.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agentBytes.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.head);  // through `keep` as well
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_easy_cleanup(curl);
    return answer;
}

} // namespace

TEST(CatalogueService, VerifiesTheSignatureOfEveryRequest)
{
    TemporaryCatalogue catalogue;
    catalogue.addPage(QStringLiteral("Blue Moon"), 1, page);
    LocalCatalogue service(catalogue.path(), {ServiceConfig::placeholderAccessKey, QStringLiteral("1234567890"), 0});
    ASSERT_TRUE(service.isRunning());
    const QString host = service.host(), secret = QStringLiteral("1234567890"), keywords = QStringLiteral("Blue Moon");
    const QString good = signedUrl(host, keywords, secret);
    const std::pair<long, std::string> accepted{200, ""}, refused{403, "SignatureDoesNotMatch"};
    const QList<std::pair<QString, std::pair<long, std::string>>> cases{
        {good, accepted},
        {signedUrl(host, keywords, secret, "Timestamp", "2031-12-31T23:59:59Z"), accepted},
        {signedUrl(host, keywords, QStringLiteral("1234567891")), refused},
        {QString(good).replace(QStringLiteral("ItemPage=1"), QStringLiteral("ItemPage=2")), refused},
        {signedUrl(host, keywords, secret, {}, {}, QStringLiteral("webservices.amazon.de")), refused},
        {good.left(good.indexOf(QStringLiteral("&Signature="))), refused},
        {good + QStringLiteral("&Keywords=Blue%20Moon"), refused}, // a parameter twice was never signed as one
        {signedUrl(host, keywords, secret, "Timestamp", "2009-03-07T08:05:09.000Z"), refused},
        {signedUrl(host, keywords, secret, "Timestamp", QString()), refused},
        {signedUrl(host, keywords, secret, "AWSAccessKeyId", "AKIAIOSFODNN7EXAMPLE"), {403, "InvalidClientTokenId"}}};
    HttpFetcher fetcher;
    for (const auto &[url, verdict] : cases)
        EXPECT_EQ(verdictOf(fetcher.fetch(url)), verdict) << url.toStdString();
    EXPECT_EQ(fetcher.fetch(good).body, page);
}

TEST(CatalogueService, AnswersMissesAndNeverServesOutsideItsFolder)
{
    // The folder served lies inside an outer folder that holds files a request must never reach.
    TemporaryCatalogue outer;
    const QByteArray picture = encodedPicture(4, 4, "JPEG");
    for (const auto &[path, bytes] : QList<std::pair<QString, QByteArray>>{
             {"page-1.xml", "OUTSIDE"}, {"secret/page-1.xml", "OUTSIDE"}, {"secret.jpg", "OUTSIDE"},
             {"root/Blue Moon/page-1.xml", page}, {"root/musicbrainz/search/Blue Moon.xml", "<metadata>{{base}} Blue</metadata>"},
             {"root/musicbrainz/release/" + release + ".xml", "<metadata>lookup</metadata>"},
             {"root/coverart/" + release + ".jpg", picture}})
        outer.addFile(path, bytes);
    const QString root = outer.path() + QStringLiteral("/root");
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/images")));
    ASSERT_TRUE(QFile::link(outer.path() + QStringLiteral("/secret"), root + QStringLiteral("/linked")));
    ASSERT_TRUE(QFile::link(outer.path() + QStringLiteral("/secret.jpg"), root + QStringLiteral("/images/linked.jpg")));
    ASSERT_TRUE(QFile::link(outer.path() + "/page-1.xml", root + "/musicbrainz/search/linked.xml"));
    LocalCatalogue service(root);
    ASSERT_TRUE(service.isRunning());

    HttpFetcher fetcher;
    const auto search = [&](const QString &keywords, const QString &itemPage = QStringLiteral("1")) {
        return fetcher.fetch(signedUrl(service.host(), keywords, ServiceConfig::placeholderSecretKey, "ItemPage", itemPage));
    };
    EXPECT_EQ(search(QStringLiteral("Blue Moon")).body, page);
    const std::pair<long, std::string> noMatch{200, "AWS.ECommerceService.NoExactMatches"};
    for (const QString keywords : {"blue moon", "", "<&\"unknown\">", "..", "../secret", "linked", "/", "../root/Blue Moon"})
        EXPECT_EQ(verdictOf(search(keywords)), noMatch) << keywords.toStdString();
    for (const QString itemPage : {"2", "0", "01", "-1", "x"})
        EXPECT_EQ(verdictOf(search(QStringLiteral("Blue Moon"), itemPage)), noMatch) << itemPage.toStdString();

    // The other paths: MusicBrainz searches and lookups, covers and pictures.
    const QByteArray base = service.baseUrl().toUtf8(), none = "<release-list count=\"0\" offset=\"0\"";
    const QByteArray notFound = "<text>Not Found</text>", xml = "Content-Type: text/xml";
    const QList<std::tuple<QString, long, QByteArray, QByteArray>> cases{  // path, status, in body, in head
        {"/ws/2/release/?query=Blue%20Moon&limit=25", 200, base + " Blue", xml},
        {"/ws/2/release?query=Blue+Moon", 200, "Blue", xml},
        {"/ws/2/release/?query=blue%20moon", 200, none, xml},
        {"/ws/2/release/?query=linked", 200, none, xml},
        {"/ws/2/release/?query=%5C.%5C.", 200, none, xml},
        {lookup + "?inc=artist-credits+labels+recordings", 200, "lookup", xml},
        {"/ws/2/release/" + unknownRelease + "?inc=recordings", 404, notFound, xml},
        {lookup.chopped(1) + "?inc=recordings", 400, "<error>", xml},
        {"/ws/2/release/..%2F..%2Fpage-1.xml", 404, notFound, xml},
        {cover, 307, "", "Location: " + base + "/coverart-images/" + release.toUtf8() + ".jpg\r\n"},
        {"/coverart-images/" + release + ".jpg", 200, picture, "Content-Type: image/jpeg"},
        {"/release/" + unknownRelease + "/front-500", 404, "", ""},
        {"/release/not-a-release/front-500", 400, "", ""},
        {"/coverart-images/..%2F..%2Fpage-1.xml", 404, "", ""},
        {"/images/..%2F..%2Fsecret.jpg", 404, "", ""},
        {"/images/linked.jpg", 404, "", ""},
        {"/images/%2E%2E/%2E%2E/secret.jpg", 404, "", ""}};
    for (const auto &[path, status, body, head] : cases) {
        const Answer answer = get(service.baseUrl() + path);
        EXPECT_EQ(answer.status, status) << path.toStdString();
        EXPECT_TRUE(answer.body.contains(body) && !answer.body.contains("OUTSIDE")) << path.toStdString();
        EXPECT_TRUE(answer.head.contains(head)) << path.toStdString() << answer.head.toStdString();
    }
}

TEST(CatalogueService, AHangEndsWhenTheClientLeaves)
{
    TemporaryCatalogue catalogue;
    catalogue.addPage(QStringLiteral("Faults"), 1, page);
    catalogue.addFault(QStringLiteral("Faults"), 2, "hang");
    LocalCatalogue service(catalogue.path());
    ASSERT_TRUE(service.isRunning());
    const QString host = service.host();
    const QString hang = signedUrl(host, QStringLiteral("Faults"), ServiceConfig::placeholderSecretKey, "ItemPage", "2");

    // More hanging requests than the service has workers: unless each hang ends when its
    // client gives up, the request after them would never be served.
    FetchLimits impatient;
    impatient.totalTimeout = std::chrono::milliseconds(500);
    impatient.maxConnectionsPerHost = impatient.maxConnections = 80;
    impatient.maxBytesHeld = 80 * impatient.maxBodyBytes;
    HttpFetcher fetcher(impatient);
    for (int i = 0; i < 80; ++i)
        fetcher.start(hang);
    while (const auto done = fetcher.next())
        EXPECT_EQ(done->second.failure, FetchFailure::TimedOut);
    EXPECT_EQ(HttpFetcher().fetch(signedUrl(host, QStringLiteral("Faults"), ServiceConfig::placeholderSecretKey)).body, page);
}

TEST(CatalogueService, ChecksTheClientsMannersAndLogsThem)
{
    TemporaryCatalogue catalogue;
    catalogue.addFile(QStringLiteral("musicbrainz/release/") + release + QStringLiteral(".xml"), "<metadata/>");
    LocalCatalogue strict(catalogue.path(), {.requireUserAgent = true});
    ASSERT_TRUE(strict.isRunning());
    const QList<std::pair<QString, int>> sent{
        {agent, 200}, {"", 403}, {"curl/7.88.1", 403}, {"Tagwright 1.0 ( x )", 403}, {"Tagwright/1.0 (x)", 403}};
    for (const auto &[userAgent, status] : sent)
        EXPECT_EQ(get(strict.baseUrl() + lookup, userAgent).status, status) << userAgent.toStdString();
    EXPECT_EQ(get(strict.baseUrl() + cover, "").status, 404);  // covers are not checked
    const QList<QJsonObject> log = strict.logLines();
    ASSERT_EQ(log.size(), sent.size() + 1);
    for (qsizetype i = 0; i < sent.size(); ++i)
        EXPECT_EQ(std::make_pair(log[i]["userAgent"].toString(), log[i]["status"].toInt()), sent[i]) << i;
}
