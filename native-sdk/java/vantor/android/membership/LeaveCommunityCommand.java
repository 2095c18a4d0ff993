package vantor.android.membership;

import vantor.bridge.membership.LeaveCommunityCallbackProxy.UnityProxy;

/** The current member leaves a community; its manager must hand the management over first. */
public final class LeaveCommunityCommand extends MembershipCommand<LeaveCommunityCommand, UnityProxy> {
    private final Community community;

    public LeaveCommunityCommand(Community community) {
        super(UnityProxy.class);
        this.community = community;
    }

    public Community getCommunity() { return community; }

    @Override
    public void execute() {
        run(o -> {
            service().leave(community);
            return (p, t, i, c, e) -> p.onLeaveCommunity(t, i, c, e);
        }, (p, t, i, c, e) -> p.onLeaveCommunity(t, i, c, e));
    }
}
