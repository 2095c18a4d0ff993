package vantor.android.membership;

import java.util.ArrayList;
import java.util.List;

import vantor.bridge.membership.RemoveCommunityMembersCallbackProxy.UnityProxy;

/** Removes members (not the manager) from a community; only its manager may. */
public final class RemoveCommunityMembersCommand extends MembershipCommand<RemoveCommunityMembersCommand, UnityProxy> {
    private final Community community;
    private final List<Object> members;

    public RemoveCommunityMembersCommand(Community community, List<Object> members) {
        super(UnityProxy.class);
        this.community = community;
        this.members = new ArrayList<>(members);
    }

    public Community getCommunity() { return community; }
    public List<Object> getMembers() { return new ArrayList<>(members); }

    @Override
    void checkArguments() {
        require(!members.isEmpty(), "RemoveCommunityMembersCommand needs members");
        typed(members, Member.class, "RemoveCommunityMembersCommand members");
    }

    @Override
    public void execute() {
        run(o -> {
            service().removeMembers(community, typed(members, Member.class, "members"));
            return (p, t, i, c, e) -> p.onRemoveCommunityMembers(t, i, c, e);
        }, (p, t, i, c, e) -> p.onRemoveCommunityMembers(t, i, c, e));
    }
}
