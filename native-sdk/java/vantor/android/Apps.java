package vantor.android;

import java.util.List;

/** Looks up the maker's apps by id. */
public final class Apps {
    private Apps() {}

    public static FindAppsCommand find(List<String> appIds) { return new FindAppsCommand(appIds); }
}
