package vantor.android.membership;

import java.util.LinkedHashMap;
import java.util.Map;

/** A community's name, summary and picture address. */
public final class CommunityProfile {
    private String name;
    private String summary = "";
    private String pictUrl = "";

    public CommunityProfile(String name) {
        this.name = name == null ? "" : name;
    }

    public synchronized CommunityProfile copy() {
        CommunityProfile p = new CommunityProfile(name);
        p.summary = summary;
        p.pictUrl = pictUrl;
        return p;
    }

    public synchronized String getName() { return name; }
    public synchronized void setName(String name) { this.name = name == null ? "" : name; }
    public synchronized String getSummary() { return summary; }
    public synchronized void setSummary(String description) { this.summary = description == null ? "" : description; }
    public synchronized String getPictUrl() { return pictUrl; }
    public synchronized void setPictUrl(String pictUrl) { this.pictUrl = pictUrl == null ? "" : pictUrl; }

    public synchronized Map<String, Object> toJson() {
        if (name.isEmpty()) throw new EmptyProfileException("a community profile needs a name");
        Map<String, Object> m = new LinkedHashMap<>();
        m.put("name", name);
        m.put("summary", summary);
        m.put("pictUrl", pictUrl);
        return m;
    }

    @Override
    public synchronized String toString() { return "CommunityProfile{" + name + "}"; }
}
