package vantor.android.membership;

import java.util.ArrayList;
import java.util.List;

import vantor.bridge.membership.AddCommunityMembersCallbackProxy.UnityProxy;

/** Adds members to a community; only its manager may. */
public final class AddCommunityMembersCommand extends MembershipCommand<AddCommunityMembersCommand, UnityProxy> {
    private final Community community;
    private final List<Object> members = new ArrayList<>();

    public AddCommunityMembersCommand(Community community, List<Object> members) {
        super(UnityProxy.class);
        this.community = community;
        this.members.addAll(members);
    }

    public synchronized AddCommunityMembersCommand setMembers(List<Object> list) {
        members.clear();
        return addMembers(list);
    }

    public synchronized AddCommunityMembersCommand addMembers(List<Object> list) {
        members.addAll(list);
        return this;
    }

    public Community getCommunity() { return community; }
    public synchronized List<Object> getMembers() { return new ArrayList<>(members); }

    @Override
    void checkArguments() {
        List<Object> list = getMembers();
        require(!list.isEmpty(), "AddCommunityMembersCommand needs members");
        typed(list, Member.class, "AddCommunityMembersCommand members");
    }

    @Override
    public void execute() {
        run(o -> {
            service().addMembers(community, typed(getMembers(), Member.class, "members"));
            return (p, t, i, c, e) -> p.onAddCommunityMembers(t, i, c, e);
        }, (p, t, i, c, e) -> p.onAddCommunityMembers(t, i, c, e));
    }
}
