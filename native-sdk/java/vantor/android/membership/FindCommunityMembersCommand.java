package vantor.android.membership;

import vantor.bridge.membership.FindCommunityMembersCallbackProxy.UnityProxy;

/** The members of a community, its manager first. */
public final class FindCommunityMembersCommand extends MembershipCommand<FindCommunityMembersCommand, UnityProxy> {
    private final Community community;

    public FindCommunityMembersCommand(Community community) {
        super(UnityProxy.class);
        this.community = community;
    }

    public Community getCommunity() { return community; }

    @Override
    public void execute() {
        run(o -> {
            String found = json(service().membersOf(community));
            return (p, t, i, c, e) -> p.onFindCommunityMembers(t, i, found, NONE, c, e);
        }, (p, t, i, c, e) -> p.onFindCommunityMembers(t, i, EMPTY, NONE, c, e));
    }
}
