package vantor.android.membership;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Objects;

import vantor.android.InvalidArgumentException;

/**
 * An external identity: a provider (by the names of Identity.Provider, numbered 0 to 3) and the
 * identifier within it. Its JSON form is {"provider": name, "identityId": id}.
 */
public final class Identity {
    public static final String[] PROVIDERS = {"GooglePlus", "Facebook", "ZuvuRo", "SinaWeibo"};

    private final String identityId;
    private final String provider;

    public Identity(String identityId, String provider) {
        if (identityId == null || identityId.isEmpty()) throw new InvalidArgumentException("an identity needs an identityId");
        if (provider == null || indexOf(provider) < 0)
            throw new IdentityProviderNotFoundException("no identity provider \"" + provider + "\" (expected "
                    + String.join(", ", PROVIDERS) + ")");
        this.identityId = identityId;
        this.provider = provider;
    }

    public Identity(String identityId, int provider) {
        this(identityId, providerName(provider));
    }

    public Identity(Map<String, Object> json) {
        this(field(json, "identityId"), field(json, "provider"));
    }

    private static String providerName(int provider) {
        if (provider < 0 || provider >= PROVIDERS.length)
            throw new IdentityProviderNotFoundException("no identity provider number " + provider);
        return PROVIDERS[provider];
    }

    private static int indexOf(String provider) {
        for (int i = 0; i < PROVIDERS.length; i++)
            if (PROVIDERS[i].equals(provider)) return i;
        return -1;
    }

    private static String field(Map<String, Object> json, String name) {
        if (json == null) throw new InvalidArgumentException("an identity needs a JSON object");
        Object v = json.get(name);
        if (!(v instanceof String)) throw new InvalidArgumentException("an identity needs a text \"" + name + "\"");
        return (String) v;
    }

    /** The identities of {"identities": [{"provider", "identityId"}, ...]}. */
    @SuppressWarnings("unchecked")
    public static List<Identity> parse(Map<String, Object> json) {
        if (json == null || !(json.get("identities") instanceof List))
            throw new InvalidArgumentException("expected {\"identities\": [...]}");
        List<Identity> out = new ArrayList<>();
        for (Object o : (List<Object>) json.get("identities")) {
            if (!(o instanceof Map)) throw new InvalidArgumentException("an identity needs a JSON object, got " + o);
            out.add(new Identity((Map<String, Object>) o));
        }
        return out;
    }

    public String getProvider() { return provider; }
    public String getIdentityId() { return identityId; }

    public Map<String, Object> toJson() {
        Map<String, Object> m = new LinkedHashMap<>();
        m.put("provider", provider);
        m.put("identityId", identityId);
        return m;
    }

    @Override
    public boolean equals(Object o) {
        return o instanceof Identity && ((Identity) o).provider.equals(provider) && ((Identity) o).identityId.equals(identityId);
    }

    @Override
    public int hashCode() { return Objects.hash(provider, identityId); }

    @Override
    public String toString() { return provider + ":" + identityId; }
}
