package vantor.android.messaging;

import vantor.android.App;

public final class CommunityTarget extends BaseAddress implements TargetAddress {
    private final vantor.android.membership.Community community;

    public CommunityTarget(vantor.android.membership.Community community) {
        this(community, "", null);
    }

    public CommunityTarget(vantor.android.membership.Community community, String installId, App app) {
        super(AddressTypes.COMMUNITY, installId, app);
        this.community = community;
    }

    public vantor.android.membership.Community getCommunity() { return community; }

    public CommunityTarget setApp(App app) {
        app(app);
        return this;
    }

    @Override
    public String id() { return community == null ? "" : community.getCommunityId(); }
}
