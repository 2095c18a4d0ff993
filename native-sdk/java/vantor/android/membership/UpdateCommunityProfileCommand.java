package vantor.android.membership;

import vantor.bridge.membership.UpdateCommunityProfileCallbackProxy.UnityProxy;

/** Replaces a community's profile; only its manager may. */
public final class UpdateCommunityProfileCommand extends MembershipCommand<UpdateCommunityProfileCommand, UnityProxy> {
    private final Community community;
    private final CommunityProfile profile;

    public UpdateCommunityProfileCommand(Community community, CommunityProfile profile) {
        super(UnityProxy.class);
        this.community = community;
        this.profile = profile;
    }

    public Community getCommunity() { return community; }
    public CommunityProfile getCommunityProfile() { return profile; }

    @Override
    void checkArguments() {
        if (profile == null || profile.getName().isEmpty())
            throw new EmptyProfileException("UpdateCommunityProfileCommand needs a profile with a name");
    }

    @Override
    public void execute() {
        run(o -> {
            String c0 = json(service().updateCommunityProfile(community, profile));
            return (p, t, i, c, e) -> p.onUpdateCommunityProfile(t, i, c0, c, e);
        }, (p, t, i, c, e) -> p.onUpdateCommunityProfile(t, i, NONE, c, e));
    }
}
