package vantor.android;

/** Where the device's address places it. */
public final class GeoIpLocation {
    private final String country;
    private final String city;
    private final String region;

    public GeoIpLocation() { this("", "", ""); }

    public GeoIpLocation(String country, String city, String region) {
        this.country = country;
        this.city = city;
        this.region = region;
    }

    public String getCountry() { return country; }
    public String getCity() { return city; }
    public String getRegion() { return region; }

    @Override
    public String toString() { return "GeoIpLocation{" + country + ", " + city + ", " + region + "}"; }
}
